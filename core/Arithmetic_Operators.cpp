/*
 * Implements the arithmetic nodes of an equation. Each constructor tells Simple_Operator how many
 * operands it takes and reads them from the parser; Evaluate then fetches their values through
 * Value and combines them. The order of those fetches is part of the result, since operands may
 * draw random numbers.
 */
#include "core/Arithmetic_Operators.h"

Multiplication_Operator::Multiplication_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Multiplication_Operator::Evaluate() {
  // Separate statements fix the order; within a single expression C++ leaves it open which Value
  // call runs first.
  const float a = Value(0);
  const float b = Value(1);
  return a * b;
}

Division_Operator::Division_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Division_Operator::Evaluate() {
  const float b = Value(1);
  // Negative zero compares equal to 0 as well, so it also takes this exit, before the dividend can
  // draw any random number.
  if (b == 0.0f) {
    return 0.0f;
  }
  const float a = Value(0);
  return a / b;
}

Addition_Operator::Addition_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Addition_Operator::Evaluate() {
  const float a = Value(0);
  const float b = Value(1);
  return a + b;
}

Subtraction_Operator::Subtraction_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Subtraction_Operator::Evaluate() {
  const float a = Value(0);
  const float b = Value(1);
  return a - b;
}

Max_Operator::Max_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Max_Operator::Evaluate() {
  const float b = Value(1);
  const float a = Value(0);
  // When the comparison is false, as for equal operands or a NaN, the first operand is returned.
  return a < b ? b : a;
}

Min_Operator::Min_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Min_Operator::Evaluate() {
  const float b = Value(1);
  const float a = Value(0);
  return b < a ? b : a;
}

Negate_Operator::Negate_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(1) {
  Read_Operands(parser, equation);
}

float Negate_Operator::Evaluate() { return -Value(0); }

Absolute_Value_Operator::Absolute_Value_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(1) {
  Read_Operands(parser, equation);
}

float Absolute_Value_Operator::Evaluate() {
  const float a = Value(0);
  // Negative zero is not below 0, so it comes back with its sign.
  return a < 0.0f ? -a : a;
}
