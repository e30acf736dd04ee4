/*
 * Chooses an equation node class by the next kind word in the text. The word is only peeked at,
 * and the parser and equation then go to the constructor of the chosen node, which can read its
 * own operands from them. The factory keeps no state, so its answer depends on the parser's
 * position alone.
 */
#include "core/Kernel_Equation_Node_Factory.h"

#include "core/Arithmetic_Operators.h"
#include "core/Comparison_Operators.h"
#include "core/Equation_Keywords.h"
#include "core/Logic_Operators.h"
#include "core/Random_Operators.h"
#include "core/Text_File_Parser.h"

// The caller owns the node returned. The kind is settled before anything is built, because a
// constructor may move the parser on and nothing here moves it back.
std::unique_ptr<Equation_Node> Kernel_Equation_Node_Factory::Create_Node(Text_File_Parser &parser, Equation &equation) {
  // The kind word stays for factories asked after this one.
  switch (parser.Read_Keyword(PEEK)) {
    case EQUATION_MULTIPLICATION:
      return std::make_unique<Multiplication_Operator>(parser, equation);
    case EQUATION_DIVISION:
      return std::make_unique<Division_Operator>(parser, equation);
    case EQUATION_ADDITION:
      return std::make_unique<Addition_Operator>(parser, equation);
    case EQUATION_SUBTRACTION:
      return std::make_unique<Subtraction_Operator>(parser, equation);
    case EQUATION_LESS_THAN:
      return std::make_unique<Less_Than_Operator>(parser, equation);
    case EQUATION_EQUALS:
      return std::make_unique<Equals_Operator>(parser, equation);
    case EQUATION_RANDOM_FRACTION:
      // Gets neither parser nor equation, so building it cannot read operands from the text.
      return std::make_unique<Random_Fraction_Operand>();
    case EQUATION_RANDOM_INTEGER:
      return std::make_unique<Random_Integer_Operand>(parser, equation);
    case EQUATION_RANDOM_UP_TO:
      return std::make_unique<Random_Up_To_Operator>(parser, equation);
    case EQUATION_RANDOM_RANGE:
      return std::make_unique<Random_Range_Operator>(parser, equation);
    case EQUATION_IS_POSITIVE:
      return std::make_unique<Is_Positive_Operator>(parser, equation);
    case EQUATION_IS_ZERO:
      return std::make_unique<Is_Zero_Operator>(parser, equation);
    case EQUATION_MAX:
      return std::make_unique<Max_Operator>(parser, equation);
    case EQUATION_MIN:
      return std::make_unique<Min_Operator>(parser, equation);
    case EQUATION_NEGATE:
      return std::make_unique<Negate_Operator>(parser, equation);
    case EQUATION_IS_NEGATIVE:
      return std::make_unique<Is_Negative_Operator>(parser, equation);
    case EQUATION_LESS_THAN_OR_EQUAL_TO:
      return std::make_unique<Less_Than_Or_Equal_To_Operator>(parser, equation);
    case EQUATION_AND:
      // The logic nodes have their operands read while they are being constructed: two for And and
      // Or, one for Not, three for If_Then_Else. The parser must therefore already stand where
      // those operands are expected.
      return std::make_unique<And_Operator>(parser, equation);
    case EQUATION_OR:
      return std::make_unique<Or_Operator>(parser, equation);
    case EQUATION_NOT:
      return std::make_unique<Not_Operator>(parser, equation);
    case EQUATION_IF_THEN_ELSE:
      return std::make_unique<If_Then_Else_Operator>(parser, equation);
    case EQUATION_GREATER_THAN:
      return std::make_unique<Greater_Than_Operator>(parser, equation);
    case EQUATION_GREATER_THAN_OR_EQUAL_TO:
      return std::make_unique<Greater_Than_Or_Equal_To_Operator>(parser, equation);
    case EQUATION_IS_BETWEEN:
      return std::make_unique<Is_Between_Operator>(parser, equation);
    case EQUATION_ABSOLUTE_VALUE:
      return std::make_unique<Absolute_Value_Operator>(parser, equation);
    default:
      // Null means declined, not failed: nothing was built, and another factory can be asked with
      // the same parser. A new operator needs its own case above, or it ends up here.
      return nullptr;
  }
}
