#include "ai/Flow_Random_Selector.h"

#include "ai/Flow_State_Keywords.h"
#include "core/Lcg_Random.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "ai/Flow_Controller_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <algorithm>

Flow_Random_Selector_Blueprint::Flow_Random_Selector_Blueprint(Text_File_Parser &parser,
                                                               Flow_Controller_Blueprint &reader) {
  if (!parser.Begin_Block(GSK_END_CHOOSE_AT_RANDOM)) {
    OK = false;
    return;
  }
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return;
    }
    std::unique_ptr<Flow_Node_Blueprint> node = reader.Read_Node(parser);
    if (node == nullptr) {
      parser.End_Block();
      OK = false;
      return;
    }
    alternatives.push_back(std::move(node));
  }
  reader.Warn(parser, "the file ends inside CHOOSE_AT_RANDOM");
  parser.End_Block();
  OK = false;
}

std::unique_ptr<Flow_Node> Flow_Random_Selector_Blueprint::Create_Node() const {
  return std::make_unique<Flow_Random_Selector>(*this);
}

std::vector<Flow_Node_Branch> Flow_Random_Selector_Blueprint::Get_Branches() const { return {{"", &alternatives}}; }

Flow_Random_Selector::Flow_Random_Selector(const Flow_Random_Selector_Blueprint &blueprint) {
  for (const std::unique_ptr<Flow_Node_Blueprint> &alternative : blueprint.Get_Alternatives()) {
    std::unique_ptr<Flow_Node> node = alternative->Create_Node();
    if (node == nullptr) {
      break;
    }
    alternatives.push_back(std::move(node));
  }
}

Flow_Random_Selector::~Flow_Random_Selector() = default;

size_t Flow_Random_Selector::Choice_Index(const float draw, const size_t count) {
  const float product = draw * static_cast<float>(count);
  const size_t index = product > 0.0f ? static_cast<size_t>(product) : 0;
  // The float product of a draw just below 1 may round up to the count.
  return std::min(index, count - 1);
}

void Flow_Random_Selector::Reset() {
  done = false;
  chosenIndex = -1;
  if (alternatives.empty()) {
    return;
  }
  // The draw is taken when the cursor reaches the node, from the generator
  // of the game rules, so that two runs of a game choose alike.
  chosenIndex = static_cast<int32_t>(Choice_Index(Global_Random.Next_Float(), alternatives.size()));
  alternatives[static_cast<size_t>(chosenIndex)]->Reset();
}

int32_t Flow_Random_Selector::Step(Server_Side_Object &context) {
  if (done) {
    return FLOW_DONE;
  }
  if (chosenIndex < 0) {
    Reset();
  }
  // Nothing to choose from: there is nothing to wait for either.
  if (chosenIndex < 0 || alternatives[static_cast<size_t>(chosenIndex)]->Step(context) == FLOW_DONE) {
    done = true;
    return FLOW_DONE;
  }
  return FLOW_WAIT;
}

bool Flow_Random_Selector::Load(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != Flow_State_Keyword::CHOOSE_AT_RANDOM) {
    return false;
  }
  const int32_t word = parser.Read_Keyword(CONSUME);
  if (word == Flow_State_Keyword::EXHAUSTED) {
    done = true;
    return true;
  }
  int32_t index = -1;
  if (word != Flow_State_Keyword::SELECTED_INDEX || !parser.Read_Int(index, CONSUME) || index < 0 ||
      static_cast<size_t>(index) >= alternatives.size()) {
    return false;
  }
  done = false;
  chosenIndex = index;
  // The alternative's state and the end word, read as a block of their own
  // so that a failure here never passes over the enclosing block's end.
  if (!parser.Begin_Block(Flow_State_Keyword::END_CHOOSE_AT_RANDOM)) {
    return false;
  }
  // Checked again, as a saved index is the file's word: one past the end
  // would read within the vector's spare capacity unnoticed.
  const bool loaded = parser.Next_Keyword() && parser.Get_Keyword() != END_OF_BLOCK &&
                      alternatives.at(static_cast<size_t>(index))->Load(parser) && parser.Next_Keyword();
  if (loaded && parser.Get_Keyword() == END_OF_BLOCK) {
    parser.End_Block();
    return true;
  }
  if (parser.Get_Keyword() != END_OF_BLOCK) {
    parser.Skip_To_Block_End();
  }
  parser.End_Block();
  return false;
}

bool Flow_Random_Selector::Save(Text_File_Writer &writer) const {
  if (done || chosenIndex < 0) {
    writer.Write_Indented_Keywords(Flow_State_Keyword::CHOOSE_AT_RANDOM, Flow_State_Keyword::EXHAUSTED, LINE_END);
    return true;
  }
  writer.Write_Indented_Keywords(Flow_State_Keyword::CHOOSE_AT_RANDOM, Flow_State_Keyword::SELECTED_INDEX,
                                 NO_LINE_END);
  writer.Write_Int(chosenIndex, LINE_END);
  writer.Indent();
  alternatives[static_cast<size_t>(chosenIndex)]->Save(writer);
  writer.Unindent();
  writer.Write_Indented_Keyword(Flow_State_Keyword::END_CHOOSE_AT_RANDOM, LINE_END);
  return true;
}
