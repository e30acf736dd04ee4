#pragma once

#include "gameset/Action_Blueprint.h"
#include "gameset/Action_Sequence.h"

#include <memory>
#include <vector>

class Text_File_Parser;
class Value_Determination_Blueprint;

// One CASE of a SWITCH_CONDITION: its value and the actions it runs.
struct Switch_Case {
  Switch_Case();
  ~Switch_Case();

  std::unique_ptr<Value_Determination_Blueprint> value;
  Action_Sequence actions;
};

// SWITCH_CONDITION value, then CASE value blocks of ACTION lines closed by
// END_CASE, then END_SWITCH_CONDITION: runs, in order, every case whose value
// equals the switch value as floats, evaluating every case value.
class Switch_Condition_Blueprint : public Action_Blueprint {
 public:
  // Invalid, reading no further, when the switch value or a case does not
  // read or the file ends inside the block.
  explicit Switch_Condition_Blueprint(Text_File_Parser &parser);
  ~Switch_Condition_Blueprint() override;

  void Execute(Server_Side_Object *context) override;
  const Value_Determination_Blueprint &Get_Value() const { return *value; }
  const std::vector<std::unique_ptr<Switch_Case>> &Get_Cases() const { return cases; }

 private:
  bool Read_Cases(Text_File_Parser &parser);
  // Reads the current CASE line and its block; null when it fails.
  static std::unique_ptr<Switch_Case> Read_Case(Text_File_Parser &parser);

  std::unique_ptr<Value_Determination_Blueprint> value;
  std::vector<std::unique_ptr<Switch_Case>> cases;
};
