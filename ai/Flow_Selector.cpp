/*
 * Reads an IF block into a condition and two node lists, and runs one of them. The first Step
 * after a Reset evaluates the condition and keeps the answer in chosen; that step and the later
 * ones go to the chosen branch's controller alone. Save writes chosen with that branch's state, so
 * a run loaded halfway goes on in its branch without asking the condition again.
 */
#include "ai/Flow_Selector.h"

#include "ai/Flow_State_Keywords.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "ai/Flow_Controller_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Value_Determination_Blueprint.h"

Flow_Selector_Blueprint::Flow_Selector_Blueprint(Text_File_Parser &parser, Flow_Controller_Blueprint &reader) {
  condition = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (condition == nullptr) {
    reader.Warn(parser, "the condition of IF does not read");
    OK = false;
    return;
  }
  // Once the block has begun, each way out below calls End_Block, so that Begin_Block and
  // End_Block stay paired on failure too.
  if (!parser.Begin_Block(GSK_END_IF)) {
    OK = false;
    return;
  }
  // The list being filled. ELSE moves it to the second list, and finding it there already is how a
  // second ELSE is told. The lines A, ELSE, B put A in thenBranch and B in elseBranch.
  Flow_Node_Blueprint_List *branch = &thenBranch;
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return;
    }
    if (parser.Get_Keyword() == GSK_ELSE) {
      if (branch == &elseBranch) {
        reader.Warn(parser, "a second ELSE");
        parser.End_Block();
        OK = false;
        return;
      }
      branch = &elseBranch;
      continue;
    }
    std::unique_ptr<Flow_Node_Blueprint> node = reader.Read_Node(parser);
    if (node == nullptr) {
      parser.End_Block();
      OK = false;
      return;
    }
    branch->push_back(std::move(node));
  }
  reader.Warn(parser, "the file ends inside IF");
  parser.End_Block();
  OK = false;
}

Flow_Selector_Blueprint::~Flow_Selector_Blueprint() = default;

std::unique_ptr<Flow_Node> Flow_Selector_Blueprint::Create_Node() const {
  return std::make_unique<Flow_Selector>(*this);
}

std::string Flow_Selector_Blueprint::Describe() const { return condition->Describe(); }

// The ELSE list is given even when it is empty, so a listing that wants no bare ELSE has to test
// for that.
std::vector<Flow_Node_Branch> Flow_Selector_Blueprint::Get_Branches() const {
  return {{"", &thenBranch}, {"ELSE", &elseBranch}};
}

Flow_Selector::Flow_Selector(const Flow_Selector_Blueprint &blueprint) : blueprint(blueprint) {
  thenBranch.Build(blueprint.Get_Then_Branch());
  elseBranch.Build(blueprint.Get_Else_Branch());
}

// The branches keep their old state here; Step resets the one it chooses.
void Flow_Selector::Reset() { chosen = Branch::NONE; }

int32_t Flow_Selector::Step(Server_Side_Object &context) {
  if (chosen == Branch::NONE) {
    // Not a number holds no more than 0 does.
    chosen = blueprint.Get_Condition().Evaluate_Server(context) > 0.0f ? Branch::THEN : Branch::ELSE;
    // The branch may still be finished from an earlier run, as in the last pass of an enclosing
    // loop. This must follow the choice, since Chosen_Branch goes by chosen.
    Chosen_Branch().Reset();
  }
  return Chosen_Branch().Step(context);
}

bool Flow_Selector::Load(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != Flow_State_Keyword::SELECTOR) {
    return false;
  }
  switch (parser.Read_Keyword(CONSUME)) {
    case Flow_State_Keyword::RESET:
      chosen = Branch::NONE;
      return true;
    case Flow_State_Keyword::EXHAUSTED:
      // The saved word does not tell which branch ran, so THEN stands for either, and Get_Chosen
      // may answer THEN where ELSE had run.
      chosen = Branch::THEN;
      thenBranch.Mark_Finished();
      return true;
    case Flow_State_Keyword::IF:
      chosen = Branch::THEN;
      break;
    case Flow_State_Keyword::ELSE:
      chosen = Branch::ELSE;
      break;
    default:
      return false;
  }
  // The block is read only after IF or ELSE; chosen is set by then and picks the controller that
  // loads the lines.
  return parser.Begin_Block(Flow_State_Keyword::END_SELECTOR) && Chosen_Branch().Load(parser);
}

bool Flow_Selector::Save(Text_File_Writer &writer) const {
  if (chosen == Branch::NONE) {
    writer.Write_Indented_Keywords(Flow_State_Keyword::SELECTOR, Flow_State_Keyword::RESET, LINE_END);
    return true;
  }
  // A finished branch is saved as one line with no END_SELECTOR, which matches Load returning at
  // EXHAUSTED before it begins a block.
  if (Chosen_Branch().Is_Finished()) {
    writer.Write_Indented_Keywords(Flow_State_Keyword::SELECTOR, Flow_State_Keyword::EXHAUSTED, LINE_END);
    return true;
  }
  writer.Write_Indented_Keywords(Flow_State_Keyword::SELECTOR,
                                 chosen == Branch::THEN ? Flow_State_Keyword::IF : Flow_State_Keyword::ELSE,
                                 LINE_END);
  writer.Indent();
  Chosen_Branch().Save(writer);
  writer.Unindent();
  writer.Write_Indented_Keyword(Flow_State_Keyword::END_SELECTOR, LINE_END);
  return true;
}
