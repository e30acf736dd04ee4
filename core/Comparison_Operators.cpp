/*
 * Builds and evaluates the comparison operators of an equation. Each constructor tells
 * Simple_Operator how many operands there are, then has Read_Operands take them from the parser;
 * Evaluate fetches them by position through Value and returns the outcome through Truth. A NaN
 * operand makes every test here fail, as comparisons with NaN do in IEEE arithmetic.
 */
#include "core/Comparison_Operators.h"

Less_Than_Operator::Less_Than_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Less_Than_Operator::Evaluate() {
  // Separate statements fix the order, first operand before second; within one expression C++
  // leaves that order open.
  const float a = Value(0);
  const float b = Value(1);
  return Truth(a < b);
}

Less_Than_Or_Equal_To_Operator::Less_Than_Or_Equal_To_Operator(Text_File_Parser &parser, Equation &equation)
    : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Less_Than_Or_Equal_To_Operator::Evaluate() {
  const float a = Value(0);
  const float b = Value(1);
  return Truth(a <= b);
}

Equals_Operator::Equals_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Equals_Operator::Evaluate() {
  const float a = Value(0);
  const float b = Value(1);
  return Truth(a == b);
}

Greater_Than_Operator::Greater_Than_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Greater_Than_Operator::Evaluate() {
  const float a = Value(0);
  const float b = Value(1);
  return Truth(a > b);
}

Greater_Than_Or_Equal_To_Operator::Greater_Than_Or_Equal_To_Operator(Text_File_Parser &parser, Equation &equation)
    : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Greater_Than_Or_Equal_To_Operator::Evaluate() {
  const float a = Value(0);
  const float b = Value(1);
  return Truth(a >= b);
}

Is_Positive_Operator::Is_Positive_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(1) {
  Read_Operands(parser, equation);
}

float Is_Positive_Operator::Evaluate() { return Truth(Value(0) > 0.0f); }

Is_Zero_Operator::Is_Zero_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(1) {
  Read_Operands(parser, equation);
}

// Negative zero counts as zero here and fails both sign tests.
float Is_Zero_Operator::Evaluate() { return Truth(Value(0) == 0.0f); }

Is_Negative_Operator::Is_Negative_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(1) {
  Read_Operands(parser, equation);
}

float Is_Negative_Operator::Evaluate() { return Truth(Value(0) < 0.0f); }

Is_Between_Operator::Is_Between_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(3) {
  Read_Operands(parser, equation);
}

float Is_Between_Operator::Evaluate() {
  const float a = Value(0);
  const float b = Value(1);
  // Operands 5, 1, 10 pass both tests; with 5, 5, 10 this one fails and the third is not fetched.
  // Negating b < a also stops on a NaN, which a test for b >= a would let through.
  if (!(b < a)) {
    return 0.0f;
  }
  const float c = Value(2);
  return Truth(a < c);
}
