#include "ai/Flow_Controller.h"

#include "ai/Flow_Node.h"
#include "core/Text_File_Parser.h"

Flow_Controller::Flow_Controller() = default;

Flow_Controller::~Flow_Controller() = default;

bool Flow_Controller::Init(const Flow_Node_Blueprint_List &body) {
  Build(body);
  Reset();
  return true;
}

bool Flow_Controller::Build(const Flow_Node_Blueprint_List &body) {
  for (const std::unique_ptr<Flow_Node_Blueprint> &blueprint : body) {
    std::unique_ptr<Flow_Node> node = blueprint->Create_Node();
    if (node == nullptr) {
      return false;
    }
    nodes.push_back(std::move(node));
  }
  return true;
}

void Flow_Controller::Reset() {
  cursor = 0;
  if (!nodes.empty()) {
    nodes.front()->Reset();
  }
}

int32_t Flow_Controller::Step(Server_Side_Object &context) {
  while (cursor < nodes.size()) {
    if (nodes[cursor]->Step(context) == FLOW_WAIT) {
      return FLOW_WAIT;
    }
    // A node starts afresh exactly when the cursor reaches it, and runs in
    // the same step.
    ++cursor;
    if (cursor < nodes.size()) {
      nodes[cursor]->Reset();
    }
  }
  return FLOW_DONE;
}

bool Flow_Controller::Load(Text_File_Parser &parser) {
  cursor = 0;
  for (size_t index = 0; index < nodes.size(); ++index) {
    if (!parser.Next_Keyword()) {
      return false;
    }
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    if (!nodes[index]->Load(parser)) {
      End_Block_After_Failure(parser);
      return false;
    }
    cursor = index;
  }
  if (!parser.Next_Keyword()) {
    return false;
  }
  if (parser.Get_Keyword() != END_OF_BLOCK) {
    // A state line more than the list has nodes: the rest of the block is
    // passed over too, so that the block's owner goes on after its end.
    End_Block_After_Failure(parser);
    return false;
  }
  parser.End_Block();
  return true;
}

void Flow_Controller::End_Block_After_Failure(Text_File_Parser &parser) {
  // A node that failed on the end line itself has reached it already: a
  // search from there would pass on to the end word of an enclosing block.
  if (parser.Get_Keyword() != END_OF_BLOCK) {
    parser.Skip_To_Block_End();
  }
  parser.End_Block();
}

bool Flow_Controller::Save(Text_File_Writer &writer) const {
  for (size_t index = 0; index < nodes.size() && index <= cursor; ++index) {
    nodes[index]->Save(writer);
  }
  return true;
}
