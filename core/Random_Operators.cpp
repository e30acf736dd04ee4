/*
 * Operators that turn draws from Global_Random into a fraction, an integer or a scaled value.
 * Those with operands read them in the constructor, and Evaluate fetches them through Value. Each
 * Evaluate draws once itself, after its operands, which keeps the sequence repeatable.
 */
#include "core/Random_Operators.h"

#include "core/Lcg_Random.h"

#include <cstdint>

namespace {

// Truncation toward zero as the processor does it: a value outside the
// range, or not a number, becomes the lowest integer.
int32_t Truncate_To_Int32(const float value) {
  // The lower bound is the next float below -2^31, so -2^31 itself still passes. Written as a
  // negation because NaN fails both comparisons.
  if (!(value > -2147483904.0f && value < 2147483648.0f)) {
    return INT32_MIN;
  }
  return static_cast<int32_t>(value);
}

// 32-bit integer arithmetic wraps around rather than overflowing.
int32_t Wrapping_Add(const int32_t a, const int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// From 1 to 6 counts 6; the full 32-bit range wraps to 0.
int32_t Wrapping_Count(const int32_t lo, const int32_t hi) {
  return static_cast<int32_t>(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u);
}

}  // namespace

Random_Fraction_Operand::Random_Fraction_Operand() : Simple_Operator(0) {}

float Random_Fraction_Operand::Evaluate() { return Global_Random.Next_Float(); }

Random_Integer_Operand::Random_Integer_Operand(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Random_Integer_Operand::Evaluate() {
  const int32_t lo = Truncate_To_Int32(Value(0));
  const int32_t hi = Truncate_To_Int32(Value(1));
  const int32_t count = Wrapping_Count(lo, hi);
  const float r = Global_Random.Next_Float();
  // With 1, 6 and r = 0.5 this is 1 + trunc(3.0) = 4.
  return static_cast<float>(Wrapping_Add(lo, Truncate_To_Int32(r * static_cast<float>(count))));
}

Random_Up_To_Operator::Random_Up_To_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(1) {
  Read_Operands(parser, equation);
}

float Random_Up_To_Operator::Evaluate() {
  // Held in a local first, since the order of evaluation within a product is unspecified.
  const float a = Value(0);
  return Global_Random.Next_Float() * a;
}

Random_Range_Operator::Random_Range_Operator(Text_File_Parser &parser, Equation &equation) : Simple_Operator(2) {
  Read_Operands(parser, equation);
}

float Random_Range_Operator::Evaluate() {
  const float a = Value(0);
  const float b = Value(1);
  const float r = Global_Random.Next_Float();
  // The second operand may be the lower: 10 and 4 with r = 0.5 give 7.
  return a + r * (b - a);
}
