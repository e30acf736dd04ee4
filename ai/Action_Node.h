#pragma once

#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"

#include <memory>
#include <string>

class Action_Blueprint;
class Text_File_Parser;

// ACTION and one action with its arguments, as in an action sequence.
class Action_Node_Blueprint : public Flow_Node_Blueprint {
 public:
  explicit Action_Node_Blueprint(Text_File_Parser &parser);
  ~Action_Node_Blueprint() override;

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "ACTION"; }
  // The action's word.
  std::string Describe() const override { return actionWord; }
  Action_Blueprint &Get_Action() const { return *action; }

 private:
  std::unique_ptr<Action_Blueprint> action;
  std::string actionWord;
};

// Runs its action once with the step's context and is done.
class Action_Node : public Flow_Node {
 public:
  explicit Action_Node(const Action_Node_Blueprint &blueprint) : blueprint(blueprint) {}

  int32_t Step(Server_Side_Object &context) override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;

 private:
  const Action_Node_Blueprint &blueprint;
};
