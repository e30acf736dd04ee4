#pragma once

#include <memory>

class Equation;
class Equation_Node;
class Text_File_Parser;

// Builds the nodes of the kinds it knows from the parser's current "ENODE"
// line. A factory peeks at the kind word after "ENODE" and declines (null)
// kinds it does not build; a node it builds reads its own operand lines and
// clears the equation's OK flag when that reading fails.
class Equation_Node_Factory {
 public:
  virtual ~Equation_Node_Factory() = default;
  virtual std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &parser, Equation &equation) = 0;
};
