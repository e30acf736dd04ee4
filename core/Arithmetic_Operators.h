#pragma once

#include "core/Simple_Operator.h"

// Arithmetic in single precision. Where an operator evaluates its operands
// in another order than first to last, or leaves one out, it says so: every
// random operand below it advances the one shared generator.

class Multiplication_Operator : public Simple_Operator {
 public:
  Multiplication_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

// 0 for a divisor of 0, whose dividend is then not evaluated at all. The
// divisor is evaluated first.
class Division_Operator : public Simple_Operator {
 public:
  Division_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Addition_Operator : public Simple_Operator {
 public:
  Addition_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Subtraction_Operator : public Simple_Operator {
 public:
  Subtraction_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

// The second operand is evaluated first.
class Max_Operator : public Simple_Operator {
 public:
  Max_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

// The second operand is evaluated first.
class Min_Operator : public Simple_Operator {
 public:
  Min_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Negate_Operator : public Simple_Operator {
 public:
  Negate_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Absolute_Value_Operator : public Simple_Operator {
 public:
  Absolute_Value_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};
