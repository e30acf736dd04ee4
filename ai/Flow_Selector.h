/*
 * Declares the IF node in two forms: a blueprint that owns the condition and both lists as read
 * from the game set, and the run-time node that Create_Node makes from it. The run-time node holds
 * a controller for each branch, and chosen says which of them runs.
 */
#pragma once

#include "ai/Flow_Controller.h"
#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Flow_Controller_Blueprint;
class Text_File_Parser;
class Value_Determination_Blueprint;

// IF condition ... [ELSE ...] END_IF.
class Flow_Selector_Blueprint : public Flow_Node_Blueprint {
 public:
  // Reads the block up to END_IF, handing each inner line to the reader.
  Flow_Selector_Blueprint(Text_File_Parser &parser, Flow_Controller_Blueprint &reader);
  // Defined in the source file, where Value_Determination_Blueprint is a complete type, as
  // unique_ptr needs to delete it.
  ~Flow_Selector_Blueprint() override;

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "IF"; }
  std::string Describe() const override;
  std::vector<Flow_Node_Branch> Get_Branches() const override;
  std::string Describe_End() const override { return "END_IF"; }

  const Value_Determination_Blueprint &Get_Condition() const { return *condition; }
  const Flow_Node_Blueprint_List &Get_Then_Branch() const { return thenBranch; }
  const Flow_Node_Blueprint_List &Get_Else_Branch() const { return elseBranch; }

 private:
  // Null only when the constructor failed and cleared OK; Get_Condition and Describe dereference
  // it untested, so they are for valid nodes only.
  std::unique_ptr<Value_Determination_Blueprint> condition;
  Flow_Node_Blueprint_List thenBranch;
  Flow_Node_Blueprint_List elseBranch;
};

// Chooses a branch by its condition once per run and runs it.
class Flow_Selector : public Flow_Node {
 public:
  enum class Branch : int32_t { NONE, THEN, ELSE };

  explicit Flow_Selector(const Flow_Selector_Blueprint &blueprint);

  void Reset() override;
  int32_t Step(Server_Side_Object &context) override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;
  Branch Get_Chosen() const { return chosen; }

 private:
  // NONE falls to thenBranch, so callers set or test chosen first.
  Flow_Controller &Chosen_Branch() { return chosen == Branch::ELSE ? elseBranch : thenBranch; }
  const Flow_Controller &Chosen_Branch() const { return chosen == Branch::ELSE ? elseBranch : thenBranch; }

  // Held by reference: the blueprint must outlive the node.
  const Flow_Selector_Blueprint &blueprint;
  Flow_Controller thenBranch;
  Flow_Controller elseBranch;
  Branch chosen = Branch::NONE;
};
