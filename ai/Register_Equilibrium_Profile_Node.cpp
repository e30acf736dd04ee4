/*
 * Lets a flow hand an equilibrium profile to the computer player's controller. The blueprint looks
 * the profile up once while reading, and the node it makes registers it in a single step.
 */
#include "ai/Register_Equilibrium_Profile_Node.h"

#include "ai/AI_Controller.h"
#include "ai/AI_Save_Keywords.h"
#include "ai/Flow_Context.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Equilibrium_Profile_Blueprint.h"

Register_Equilibrium_Profile_Blueprint::Register_Equilibrium_Profile_Blueprint(Text_File_Parser &parser)
    : profile(Equilibrium_Profile_Blueprint::Registry.Find_From_Parser(parser)) {
  if (profile == nullptr) {
    OK = false;
  }
}

std::unique_ptr<Flow_Node> Register_Equilibrium_Profile_Blueprint::Create_Node() const {
  return std::make_unique<Register_Equilibrium_Profile_Node>(*this);
}

// Needs a profile that was found; a blueprint whose OK is false must not be asked.
std::string Register_Equilibrium_Profile_Blueprint::Describe() const { return "\"" + profile->Get_Name() + "\""; }

int32_t Register_Equilibrium_Profile_Node::Step(Server_Side_Object &context) {
  // Without a controller nothing is registered, but the node is still done, so the flow is not
  // held up.
  if (AI_Controller *const controller = AI_Controller_Of(context)) {
    controller->Register_Equilibrium_Profile(blueprint.Get_Profile());
  }
  return FLOW_DONE;
}

// Only the keyword is checked, since the profile comes from the blueprint; Save writes just that
// word.
bool Register_Equilibrium_Profile_Node::Load(Text_File_Parser &parser) {
  return parser.Get_Keyword() == AI_Save_Keyword::REGISTER_EQUILIBRIUM_PROFILE;
}

bool Register_Equilibrium_Profile_Node::Save(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(AI_Save_Keyword::REGISTER_EQUILIBRIUM_PROFILE, LINE_END);
  return true;
}
