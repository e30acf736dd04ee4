#pragma once

#include "gameset/Action_Blueprint.h"
#include "gameset/Action_Sequence.h"

#include <memory>

class Text_File_Parser;
class Value_Determination_Blueprint;

// UPON_CONDITION value, ACTION lines, maybe ELSE and more ACTION lines, up
// to END_UPON_CONDITION: runs the first actions when the value is above 0
// for the context, the others when it is 0, below or not a number.
class Upon_Condition_Blueprint : public Action_Blueprint {
 public:
  // Invalid, reading nothing past the line, when the value does not read. A
  // file that ends inside the block keeps what was read; a second ELSE ends
  // the block as END_UPON_CONDITION does.
  explicit Upon_Condition_Blueprint(Text_File_Parser &parser);
  ~Upon_Condition_Blueprint() override;

  void Execute(Server_Side_Object *context) override;
  const Value_Determination_Blueprint &Get_Condition() const { return *condition; }
  const Action_Sequence &Get_Then_Actions() const { return thenActions; }
  const Action_Sequence &Get_Else_Actions() const { return elseActions; }

 private:
  // Reads the lines after ELSE up to the end of the block.
  void Read_Else(Text_File_Parser &parser);

  std::unique_ptr<Value_Determination_Blueprint> condition;
  Action_Sequence thenActions;
  Action_Sequence elseActions;
};
