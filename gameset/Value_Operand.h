#pragma once

#include "core/Equation_Node.h"

#include <memory>

class Game_Set_Equation;
class Text_File_Parser;
class Value_Determination_Blueprint;

// A value expression standing as an operand: its value with the equation's
// context on that context's side; 0 while the equation has no context.
class Value_Operand : public Equation_Node {
 public:
  // Reads the whole value expression, its word included; one that does not
  // read clears the equation's valid flag.
  Value_Operand(Text_File_Parser &parser, Game_Set_Equation &equation);
  ~Value_Operand() override;

  float Evaluate() override;
  const Value_Determination_Blueprint *Get_Value() const { return value.get(); }

 private:
  Game_Set_Equation &equation;
  std::unique_ptr<Value_Determination_Blueprint> value;
};
