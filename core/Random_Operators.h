#pragma once

#include "core/Simple_Operator.h"

// Chance from the game rules' generator, drawn after the operands are
// evaluated, so that a run repeats its draws for the same seed.

// A fraction in [0, 1). Has no operand lines.
class Random_Fraction_Operand : public Simple_Operator {
 public:
  Random_Fraction_Operand();
  float Evaluate() override;
};

// lo + trunc(r * (hi - lo + 1)) in 32-bit integers, lo and hi being the
// operands truncated; hi below lo takes the same formula, so 5 and 3 always
// give 5.
class Random_Integer_Operand : public Simple_Operator {
 public:
  Random_Integer_Operand(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Random_Up_To_Operator : public Simple_Operator {
 public:
  Random_Up_To_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

// A value between the first operand and the second.
class Random_Range_Operator : public Simple_Operator {
 public:
  Random_Range_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};
