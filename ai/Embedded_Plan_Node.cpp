/*
 * Runs a whole plan as a single flow node. Step and Load go through Made_Plan, which builds and
 * initialises the plan on first need, while Reset and Save look at the pointer and never build
 * one.
 */
#include "ai/Embedded_Plan_Node.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Flow_State_Keywords.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "ai/Plan_Blueprint.h"

std::unique_ptr<Flow_Node> Embedded_Plan_Blueprint::Create_Node() const {
  return std::make_unique<Embedded_Plan_Node>(plan);
}

std::string Embedded_Plan_Blueprint::Describe() const { return "\"" + plan.Get_Name() + "\""; }

Plan &Embedded_Plan_Node::Made_Plan() {
  if (plan == nullptr) {
    plan = std::make_unique<Plan>();
    plan->Init(blueprint);
  }
  return *plan;
}

// A plan not made yet is as fresh as a reset would leave it.
void Embedded_Plan_Node::Reset() {
  if (plan != nullptr) {
    plan->Reset();
  }
}

int32_t Embedded_Plan_Node::Step(Server_Side_Object &context) { return Made_Plan().Step(context); }

bool Embedded_Plan_Node::Load(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != AI_Save_Keyword::EMBEDDED_PLAN) {
    return false;
  }
  // Even an empty block makes the plan, so a node saved without one has one after loading.
  Plan &made = Made_Plan();
  if (parser.Read_Keyword(CONSUME) == Flow_State_Keyword::EXHAUSTED) {
    made.Mark_Finished();
    return true;
  }
  return parser.Begin_Block(AI_Save_Keyword::END_EMBEDDED_PLAN) && made.Load(parser);
}

bool Embedded_Plan_Node::Save(Text_File_Writer &writer) const {
  // Has to be tested first: a finished plan is a single line with no end keyword, and Load returns
  // on EXHAUSTED without opening a block.
  if (plan != nullptr && plan->Is_Finished()) {
    writer.Write_Indented_Keywords(AI_Save_Keyword::EMBEDDED_PLAN, Flow_State_Keyword::EXHAUSTED, LINE_END);
    return true;
  }
  writer.Write_Indented_Keyword(AI_Save_Keyword::EMBEDDED_PLAN, LINE_END);
  if (plan != nullptr) {
    writer.Indent();
    plan->Save(writer);
    writer.Unindent();
  }
  writer.Write_Indented_Keyword(AI_Save_Keyword::END_EMBEDDED_PLAN, LINE_END);
  return true;
}
