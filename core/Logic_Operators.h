#pragma once

#include "core/Simple_Operator.h"

// Logic takes a value as true when it is above 0, so negative values are
// false; results are exactly 1 or 0.

// The second operand is not evaluated when the first is false.
class And_Operator : public Simple_Operator {
 public:
  And_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

// The second operand is not evaluated when the first is true.
class Or_Operator : public Simple_Operator {
 public:
  Or_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Not_Operator : public Simple_Operator {
 public:
  Not_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

// Unlike the others, takes any condition but 0 as true, negative values
// included. Only the chosen branch is evaluated.
class If_Then_Else_Operator : public Simple_Operator {
 public:
  If_Then_Else_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};
