/*
 * Holds and reads the operand sub-trees of an equation node; a failure at any operand marks the
 * whole equation as not OK.
 */
#include "core/Simple_Operator.h"

#include "core/Equation.h"
#include "core/Equation_Keywords.h"
#include "core/Equation_Node_Factory_List.h"
#include "core/Text_File_Parser.h"

Simple_Operator::Simple_Operator(const size_t operandCount) : operandCount(operandCount) {
  operands.reserve(operandCount);
}

Simple_Operator::~Simple_Operator() {
  // Freed from first to last by hand, since the standard leaves open the order in which a vector
  // destroys its elements.
  for (std::unique_ptr<Equation_Node> &operand : operands) {
    operand.reset();
  }
}

bool Simple_Operator::Read_Operands(Text_File_Parser &parser, Equation &equation) {
  while (operands.size() < operandCount) {
    if (!parser.Next_Keyword() || parser.Get_Keyword() != EQUATION_ENODE) {
      equation.OK = false;
      return false;
    }
    std::unique_ptr<Equation_Node> operand = Equation_Node_Factory_List::Create_Node(parser, equation);
    if (operand == nullptr) {
      equation.OK = false;
      return false;
    }
    operands.push_back(std::move(operand));
  }
  return true;
}
