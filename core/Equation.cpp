/*
 * Fills the tree once through the factory list, passing the equation itself along so that a node
 * at any depth can clear its OK flag.
 */
#include "core/Equation.h"

#include "core/Equation_Keywords.h"
#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory_List.h"
#include "core/Text_File_Parser.h"

Equation::Equation() = default;

Equation::~Equation() = default;

bool Equation::Read(Text_File_Parser &parser) {
  if (root != nullptr || parser.Get_Keyword() != EQUATION_ENODE) {
    return false;
  }
  root = Equation_Node_Factory_List::Create_Node(parser, *this);
  return root != nullptr;
}
