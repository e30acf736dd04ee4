/*
 * Turns a trigger declaration into the blueprint of its kind and later runs its actions.
 * Trigger_create reads the kind word, Create_Kind picks the class and lets its constructor read
 * any arguments, and the body is then parsed, with Parse_Keyword collecting the actions that Fire
 * executes.
 */
#include "gameset/Internal_Trigger_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Animation_Loop_Trigger_Blueprint.h"
#include "gameset/Attachment_Point_Trigger_Blueprint.h"
#include "gameset/Collision_Trigger_Blueprint.h"
#include "gameset/Constant_Assessment_Trigger_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Internal_Trigger.h"
#include "gameset/Struck_Floor_Trigger_Blueprint.h"
#include "gameset/Timer_Trigger_Blueprint.h"

bool Internal_Trigger_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != GSK_ACTION) {
    return false;
  }
  actions.Read_One(parser);
  return true;
}

void Internal_Trigger_Blueprint::Fire(Server_Side_Object &object) const { actions.Execute(&object); }

namespace {

// The blueprint of the kind word's row with its arguments read; null for a
// word that names no kind.
std::unique_ptr<Internal_Trigger_Blueprint> Create_Kind(Text_File_Parser &parser, const int32_t kindWord) {
  // An uninterruptible word shares its class with the plain word and differs only in the flag:
  // GSK_TIMER passes true, GSK_UNINTERRUPTIBLE_TIMER false. Kinds built without the parser take no
  // arguments from the line.
  switch (kindWord) {
    case GSK_ANIMATION_LOOP:
      return std::make_unique<Animation_Loop_Trigger_Blueprint>(true);
    case GSK_UNINTERRUPTIBLE_ANIMATION_LOOP:
      return std::make_unique<Animation_Loop_Trigger_Blueprint>(false);
    case GSK_TIMER:
      return std::make_unique<Timer_Trigger_Blueprint>(parser, true);
    case GSK_UNINTERRUPTIBLE_TIMER:
      return std::make_unique<Timer_Trigger_Blueprint>(parser, false);
    case GSK_ATTACHMENT_POINT:
      return std::make_unique<Attachment_Point_Trigger_Blueprint>(parser);
    case GSK_CONSTANT_ASSESSMENT:
      return std::make_unique<Constant_Assessment_Trigger_Blueprint>(parser);
    case GSK_COLLISION:
      return std::make_unique<Collision_Trigger_Blueprint>();
    case GSK_STRUCK_FLOOR:
      return std::make_unique<Struck_Floor_Trigger_Blueprint>();
    default:
      return nullptr;
  }
}

}  // namespace

std::unique_ptr<Internal_Trigger_Blueprint> Trigger_create(Text_File_Parser &parser) {
  std::unique_ptr<Internal_Trigger_Blueprint> blueprint = Create_Kind(parser, parser.Read_Keyword(CONSUME));
  if (blueprint == nullptr) {
    // No blueprint exists to read this body, so it is skipped and its block closed here; otherwise
    // the parser would still stand inside the trigger when the caller reads on.
    parser.Skip_To_Block_End();
    parser.End_Block();
    return nullptr;
  }
  // The body is read even after bad arguments, so that its lines are not
  // taken for the task's own.
  if (!blueprint->Parse_Body(parser)) {
    return nullptr;
  }
  return blueprint;
}
