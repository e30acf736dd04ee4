/*
 * Each constructor gives the base its operand count and then has the operands read; Evaluate asks
 * for their values afresh on every call.
 */
#include "core/Logic_Operators.h"

And_Operator::And_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float And_Operator::Evaluate() {
  // Negated instead of written as <= 0, so that a NaN also counts as false and ends the evaluation
  // here.
  if (!(Value(0) > 0.0f)) {
    return 0.0f;
  }
  return Truth(Value(1) > 0.0f);
}

Or_Operator::Or_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Or_Operator::Evaluate() {
  if (Value(0) > 0.0f) {
    return 1.0f;
  }
  return Truth(Value(1) > 0.0f);
}

Not_Operator::Not_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(1) {
  Read_Operands(parser, equation);
}

// Gives 1 for 0 and for -2, and 0 for 0.5.
float Not_Operator::Evaluate() { return Truth(Value(0) <= 0.0f); }

If_Then_Else_Operator::If_Then_Else_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(3) {
  Read_Operands(parser, equation);
}

float If_Then_Else_Operator::Evaluate() { return Value(0) != 0.0f ? Value(1) : Value(2); }
