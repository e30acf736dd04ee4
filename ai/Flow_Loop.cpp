#include "ai/Flow_Loop.h"

#include "ai/Flow_State_Keywords.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "ai/Flow_Controller_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Value_Determination_Blueprint.h"

namespace {

// IF and a value, when the line goes on with IF; false when the value does
// not read.
bool Read_Loop_Condition(Text_File_Parser &parser, std::unique_ptr<Value_Determination_Blueprint> &condition) {
  if (parser.Read_Keyword(PEEK) != GSK_IF) {
    return true;
  }
  parser.Read_Keyword(CONSUME);
  condition = Value_Determination_Blueprint::Create_From_Parser(parser);
  return condition != nullptr;
}

bool Loop_Holds(const Value_Determination_Blueprint *const condition, Server_Side_Object &context) {
  return condition->Evaluate_Server(context) > 0.0f;
}

}  // namespace

Flow_Loop_Blueprint::Flow_Loop_Blueprint(Text_File_Parser &parser, Flow_Controller_Blueprint &reader) {
  if (!Read_Loop_Condition(parser, startCondition)) {
    reader.Warn(parser, "the condition of START_LOOP does not read");
    OK = false;
    return;
  }
  if (!parser.Begin_Block(GSK_END_LOOP)) {
    OK = false;
    return;
  }
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      if (!Read_Loop_Condition(parser, endCondition)) {
        reader.Warn(parser, "the condition of END_LOOP does not read");
        OK = false;
      }
      return;
    }
    std::unique_ptr<Flow_Node_Blueprint> node = reader.Read_Node(parser);
    if (node == nullptr) {
      parser.End_Block();
      OK = false;
      return;
    }
    body.push_back(std::move(node));
  }
  reader.Warn(parser, "the file ends inside START_LOOP");
  parser.End_Block();
  OK = false;
}

Flow_Loop_Blueprint::~Flow_Loop_Blueprint() = default;

std::unique_ptr<Flow_Node> Flow_Loop_Blueprint::Create_Node() const { return std::make_unique<Flow_Loop>(*this); }

std::string Flow_Loop_Blueprint::Describe() const {
  return startCondition == nullptr ? std::string() : "IF " + startCondition->Describe();
}

std::vector<Flow_Node_Branch> Flow_Loop_Blueprint::Get_Branches() const { return {{"", &body}}; }

std::string Flow_Loop_Blueprint::Describe_End() const {
  return endCondition == nullptr ? std::string("END_LOOP") : "END_LOOP IF " + endCondition->Describe();
}

Flow_Loop::Flow_Loop(const Flow_Loop_Blueprint &blueprint) : blueprint(blueprint) {
  body.Build(blueprint.Get_Body());
}

void Flow_Loop::Reset() {
  firstPass = true;
  body.Reset();
}

int32_t Flow_Loop::Step(Server_Side_Object &context) {
  const Value_Determination_Blueprint *const startCondition = blueprint.Get_Start_Condition();
  const Value_Determination_Blueprint *const endCondition = blueprint.Get_End_Condition();
  // Until the first pass is over the start condition is asked at every
  // step, so that a loop whose condition fails while its first pass waits
  // ends there.
  if (firstPass && startCondition != nullptr && !Loop_Holds(startCondition, context)) {
    body.Mark_Finished();
    return FLOW_DONE;
  }
  if (body.Step(context) == FLOW_WAIT) {
    return FLOW_WAIT;
  }
  if ((endCondition != nullptr && Loop_Holds(endCondition, context)) ||
      (startCondition != nullptr && !Loop_Holds(startCondition, context))) {
    body.Mark_Finished();
    return FLOW_DONE;
  }
  // The next pass begins at the next step: a loop never spins in one step.
  firstPass = false;
  body.Reset();
  return FLOW_WAIT;
}

bool Flow_Loop::Load(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != Flow_State_Keyword::LOOP) {
    return false;
  }
  // A loop read back in the middle of a pass goes on as after its first
  // pass: the start condition is next asked when the pass is over.
  firstPass = false;
  if (parser.Read_Keyword(CONSUME) == Flow_State_Keyword::EXHAUSTED) {
    body.Mark_Finished();
    return true;
  }
  return parser.Begin_Block(Flow_State_Keyword::END_LOOP) && body.Load(parser);
}

bool Flow_Loop::Save(Text_File_Writer &writer) const {
  if (body.Is_Finished()) {
    writer.Write_Indented_Keywords(Flow_State_Keyword::LOOP, Flow_State_Keyword::EXHAUSTED, LINE_END);
    return true;
  }
  writer.Write_Indented_Keyword(Flow_State_Keyword::LOOP, LINE_END);
  writer.Indent();
  body.Save(writer);
  writer.Unindent();
  writer.Write_Indented_Keyword(Flow_State_Keyword::END_LOOP, LINE_END);
  return true;
}
