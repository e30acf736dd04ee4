/*
 * Pairs a blueprint that owns a condition with the run-time node that tests it. The node keeps
 * only a reference to its blueprint, so the blueprint must outlive each node made from it.
 */
#pragma once

#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"

#include <memory>
#include <string>

class Text_File_Parser;
class Value_Determination_Blueprint;

// WAIT_UNTIL and a condition.
class Flow_Wait_Until_Blueprint : public Flow_Node_Blueprint {
 public:
  explicit Flow_Wait_Until_Blueprint(Text_File_Parser &parser);
  // Defined in the source file, because destroying the unique_ptr needs the full type that is only
  // forward-declared here.
  ~Flow_Wait_Until_Blueprint() override;

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "WAIT_UNTIL"; }
  std::string Describe() const override;
  const Value_Determination_Blueprint &Get_Condition() const { return *condition; }

 private:
  std::unique_ptr<Value_Determination_Blueprint> condition;
};

// Done at the first step at which the condition holds (a value above 0).
class Flow_Wait_Until : public Flow_Node {
 public:
  explicit Flow_Wait_Until(const Flow_Wait_Until_Blueprint &blueprint) : blueprint(blueprint) {}

  int32_t Step(Server_Side_Object &context) override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;

 private:
  const Flow_Wait_Until_Blueprint &blueprint;
};
