#pragma once

#include "ai/Flow_Controller.h"
#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"

#include <memory>
#include <string>
#include <vector>

class Flow_Controller_Blueprint;
class Text_File_Parser;
class Value_Determination_Blueprint;

// START_LOOP [IF start] ... END_LOOP [IF end]: the start condition works as
// a while, the end condition as an until; without either the body repeats
// for ever.
class Flow_Loop_Blueprint : public Flow_Node_Blueprint {
 public:
  // Reads the block up to END_LOOP, handing each inner line to the reader.
  Flow_Loop_Blueprint(Text_File_Parser &parser, Flow_Controller_Blueprint &reader);
  ~Flow_Loop_Blueprint() override;

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "START_LOOP"; }
  std::string Describe() const override;
  std::vector<Flow_Node_Branch> Get_Branches() const override;
  std::string Describe_End() const override;

  // Null when the loop has none.
  const Value_Determination_Blueprint *Get_Start_Condition() const { return startCondition.get(); }
  const Value_Determination_Blueprint *Get_End_Condition() const { return endCondition.get(); }
  const Flow_Node_Blueprint_List &Get_Body() const { return body; }

 private:
  std::unique_ptr<Value_Determination_Blueprint> startCondition;
  std::unique_ptr<Value_Determination_Blueprint> endCondition;
  Flow_Node_Blueprint_List body;
};

// Runs its body pass after pass, at most one pass per step.
class Flow_Loop : public Flow_Node {
 public:
  explicit Flow_Loop(const Flow_Loop_Blueprint &blueprint);

  void Reset() override;
  int32_t Step(Server_Side_Object &context) override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;
  const Flow_Controller &Get_Body() const { return body; }

 private:
  const Flow_Loop_Blueprint &blueprint;
  Flow_Controller body;
  bool firstPass = true;
};
