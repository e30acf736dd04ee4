#pragma once

#include "core/Equation_Node.h"

#include <cstddef>
#include <memory>
#include <vector>

class Equation;
class Text_File_Parser;

// A node with a fixed number of operand sub-trees, read from the lines that
// follow its own, in order.
class Simple_Operator : public Equation_Node {
 public:
  ~Simple_Operator() override;

 protected:
  explicit Simple_Operator(size_t operandCount);

  // Reads the operand count's nodes, each from the next keyword line, which
  // must be an "ENODE" line. At the first missing line or node the
  // equation's OK flag is cleared and the operands read so far are kept.
  bool Read_Operands(Text_File_Parser &parser, Equation &equation);

  // Only an equation whose reading succeeded is evaluated, so every operand
  // is there. Operators take their operands' values one statement at a time:
  // within one expression the compiler would choose the order, and random
  // operands make the order visible.
  float Value(size_t index) const { return operands[index]->Evaluate(); }

  static float Truth(const bool holds) { return holds ? 1.0f : 0.0f; }

 private:
  const size_t operandCount;
  std::vector<std::unique_ptr<Equation_Node>> operands;
};
