/*
 * Declares the comparison operators of an equation, each a Simple_Operator whose constructor reads
 * its operands from the parser and whose Evaluate compares them. In the two-operand classes,
 * operand 0 is the left side of the comparison and operand 1 the right.
 */
#pragma once

#include "core/Simple_Operator.h"

// Comparisons: exactly 1 when they hold, else 0.

class Less_Than_Operator : public Simple_Operator {
 public:
  Less_Than_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Less_Than_Or_Equal_To_Operator : public Simple_Operator {
 public:
  Less_Than_Or_Equal_To_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

// Compares the floats exactly, so values that differ only by a rounding step are not equal.
class Equals_Operator : public Simple_Operator {
 public:
  Equals_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Greater_Than_Operator : public Simple_Operator {
 public:
  Greater_Than_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Greater_Than_Or_Equal_To_Operator : public Simple_Operator {
 public:
  Greater_Than_Or_Equal_To_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

// Strictly above zero: zero of either sign gives 0.
class Is_Positive_Operator : public Simple_Operator {
 public:
  Is_Positive_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Is_Zero_Operator : public Simple_Operator {
 public:
  Is_Zero_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

class Is_Negative_Operator : public Simple_Operator {
 public:
  Is_Negative_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};

// Whether the first operand lies strictly between the second and the third;
// the third is not evaluated when the second already fails.
class Is_Between_Operator : public Simple_Operator {
 public:
  // The operands are the value, the lower bound and the upper bound; bounds given the other way
  // round, as in 5, 10, 1, give 0.
  Is_Between_Operator(Text_File_Parser &parser, Equation &equation);
  float Evaluate() override;
};
