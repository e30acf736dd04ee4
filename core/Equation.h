#pragma once

#include "core/Basic_Object.h"
#include "core/Equation_Node.h"

#include <memory>

class Text_File_Parser;

// An expression tree read from a keyworded file, one "ENODE" line per node
// in prefix order, and evaluated to a float. Any failure while reading
// clears the OK flag; an equation that is not OK is never evaluated.
class Equation : public Basic_Object {
 public:
  Equation();
  ~Equation() override;

  // Builds the root from the parser's current "ENODE" line and the lines of
  // its operands. False, with nothing changed, when the current keyword is
  // not "ENODE" or the equation has a root already; false when no factory
  // builds the node. A root may be made while a deeper operand failed: that
  // shows only in the OK flag.
  bool Read(Text_File_Parser &parser);

  // The root's value; 0 for an equation that is not OK or has no root.
  // Inline: equations are asked millions of times a second, and the call
  // would cost as much as a small expression.
  float Evaluate() {
    // A tree whose reading failed may lack operands below its root.
    return OK && root != nullptr ? root->Evaluate() : 0.0f;
  }

  bool Has_Root() const { return root != nullptr; }

 private:
  std::unique_ptr<Equation_Node> root;
};
