/*
 * Registers a work order, together with the finder of its workers, with the controllers of
 * settlements. The blueprint reads the three operands once, while a node runs the settlement
 * finder from its context when it is stepped, so the settlements are those found at that moment. A
 * saved node is its keyword alone, as the operands stay in the blueprint.
 */
#include "ai/Register_Work_Order_Node.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Flow_Context.h"
#include "ai/Settlement_Controller.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "ai/Work_Order_Blueprint.h"
#include "players/Server_Settlement.h"

Register_Work_Order_Blueprint::Register_Work_Order_Blueprint(Text_File_Parser &parser) {
  // The operands are read in line order, and each is tried only if the one before was found. When
  // the work order is unknown, the settlement finder stays null unread, so the single test below
  // covers all three.
  workerFinder = Object_Finder_Blueprint::Parse_Reference(parser);
  workOrder = workerFinder == nullptr ? nullptr : Work_Order_Blueprint::Registry.Find_From_Parser(parser);
  settlementFinder = workOrder == nullptr ? nullptr : Object_Finder_Blueprint::Parse_Reference(parser);
  if (settlementFinder == nullptr) {
    OK = false;
  }
}

std::unique_ptr<Flow_Node> Register_Work_Order_Blueprint::Create_Node() const {
  return std::make_unique<Register_Work_Order_Node>(*this);
}

std::string Register_Work_Order_Blueprint::Describe() const {
  return "\"" + workerFinder->Get_Name() + "\" \"" + workOrder->Get_Name() + "\" \"" + settlementFinder->Get_Name() +
         "\"";
}

int32_t Register_Work_Order_Node::Step(Server_Side_Object &context) {
  Server_Finder_Result_List found;
  blueprint.Get_Settlement_Finder().Find_Server(context, found);
  // Objects that give no settlement, or a settlement without a controller, are passed over; even
  // if none is left, the node is done.
  for (Server_Side_Object *const object : found) {
    Server_Settlement *const settlement = Settlement_Of(*object);
    Settlement_Controller *const controller = settlement == nullptr ? nullptr : Settlement_Controller_Of(*settlement);
    if (controller != nullptr) {
      controller->Register_Work_Order(&blueprint.Get_Worker_Finder(), &blueprint.Get_Work_Order());
    }
  }
  return FLOW_DONE;
}

bool Register_Work_Order_Node::Load(Text_File_Parser &parser) {
  return parser.Get_Keyword() == AI_Save_Keyword::REGISTER_WORK_ORDER;
}

bool Register_Work_Order_Node::Save(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(AI_Save_Keyword::REGISTER_WORK_ORDER, LINE_END);
  return true;
}
