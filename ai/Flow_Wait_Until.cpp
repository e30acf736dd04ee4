/*
 * Polls a parsed condition once per step and reports whether the script may move on. The blueprint
 * owns the condition and the nodes it creates only refer to it, so a saved node is nothing more
 * than its keyword.
 */
#include "ai/Flow_Wait_Until.h"

#include "ai/Flow_State_Keywords.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Value_Determination_Blueprint.h"

Flow_Wait_Until_Blueprint::Flow_Wait_Until_Blueprint(Text_File_Parser &parser)
    : condition(Value_Determination_Blueprint::Create_From_Parser(parser)) {
  // A failed parse is recorded in OK, because Describe and Get_Condition dereference the condition
  // unchecked.
  if (condition == nullptr) {
    OK = false;
  }
}

Flow_Wait_Until_Blueprint::~Flow_Wait_Until_Blueprint() = default;

std::unique_ptr<Flow_Node> Flow_Wait_Until_Blueprint::Create_Node() const {
  return std::make_unique<Flow_Wait_Until>(*this);
}

std::string Flow_Wait_Until_Blueprint::Describe() const { return condition->Describe(); }

int32_t Flow_Wait_Until::Step(Server_Side_Object &context) {
  // The test is strict: a value of 0.0 still waits, while 0.5 is done.
  return blueprint.Get_Condition().Evaluate_Server(context) > 0.0f ? FLOW_DONE : FLOW_WAIT;
}

bool Flow_Wait_Until::Load(Text_File_Parser &parser) { return parser.Get_Keyword() == Flow_State_Keyword::WAIT_UNTIL; }

bool Flow_Wait_Until::Save(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(Flow_State_Keyword::WAIT_UNTIL, LINE_END);
  return true;
}
