/*
 * Wraps a single script action as a step of a flow. The blueprint owns the action, and a node only
 * refers to its blueprint, so the blueprint must outlive the node. A node keeps no progress, which
 * is why its save is one bare word.
 */
#include "ai/Action_Node.h"

#include "ai/AI_Save_Keywords.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Action_Blueprint.h"
#include "gameset/Action_Sequence.h"

Action_Node_Blueprint::Action_Node_Blueprint(Text_File_Parser &parser) {
  // Only peeked at, because Create_Action on the next line still has to read this word to choose
  // the action.
  parser.Read_Word(actionWord, PEEK);
  action = Action_Sequence::Create_Action(parser);
  if (action == nullptr) {
    OK = false;
  }
}

Action_Node_Blueprint::~Action_Node_Blueprint() = default;

std::unique_ptr<Flow_Node> Action_Node_Blueprint::Create_Node() const { return std::make_unique<Action_Node>(*this); }

int32_t Action_Node::Step(Server_Side_Object &context) {
  // As every script's action: told to the listener and within the tick's budget.
  Action_Sequence::Run_Action(blueprint.Get_Action(), &context);
  return FLOW_DONE;
}

bool Action_Node::Load(Text_File_Parser &parser) { return parser.Get_Keyword() == AI_Save_Keyword::ACTION; }

bool Action_Node::Save(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(AI_Save_Keyword::ACTION, LINE_END);
  return true;
}
