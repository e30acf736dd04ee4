/*
 * Pairs each keyword id with the word that stands for it in equation files, and hands that one
 * table to text readers and writers. The table is built once and shared:
 * Add_Equation_Keyword_Table passes on its address, so each manipulator refers to the same object.
 */
#include "core/Equation_Keywords.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Manipulator.h"

// An id added to the enum needs its row here too, or the table has no word for it.
const Keyword_Table &Equation_Keyword_Table() {
  // Built on first use, so that start-up code may reach it safely.
  static const Keyword_Table table = {
      {EQUATION_ENODE, "ENODE"},
      {EQUATION_MULTIPLICATION, "MULTIPLICATION"},
      {EQUATION_DIVISION, "DIVISION"},
      {EQUATION_CONSTANT, "CONSTANT"},
      {EQUATION_ADDITION, "ADDITION"},
      {EQUATION_SUBTRACTION, "SUBTRACTION"},
      {EQUATION_LESS_THAN, "LESS_THAN"},
      {EQUATION_EQUALS, "EQUALS"},
      {EQUATION_RANDOM_FRACTION, "RANDOM_FRACTION"},
      {EQUATION_RANDOM_INTEGER, "RANDOM_INTEGER"},
      {EQUATION_RANDOM_UP_TO, "RANDOM_UP_TO"},
      {EQUATION_RANDOM_RANGE, "RANDOM_RANGE"},
      {EQUATION_IS_POSITIVE, "IS_POSITIVE"},
      {EQUATION_IS_ZERO, "IS_ZERO"},
      {EQUATION_MAX, "MAX"},
      {EQUATION_MIN, "MIN"},
      {EQUATION_NEGATE, "NEGATE"},
      {EQUATION_IS_NEGATIVE, "IS_NEGATIVE"},
      {EQUATION_LESS_THAN_OR_EQUAL_TO, "LESS_THAN_OR_EQUAL_TO"},
      {EQUATION_AND, "AND"},
      {EQUATION_OR, "OR"},
      {EQUATION_NOT, "NOT"},
      {EQUATION_IF_THEN_ELSE, "IF_THEN_ELSE"},
      {EQUATION_GREATER_THAN, "GREATER_THAN"},
      {EQUATION_GREATER_THAN_OR_EQUAL_TO, "GREATER_THAN_OR_EQUAL_TO"},
      {EQUATION_IS_BETWEEN, "IS_BETWEEN"},
      {EQUATION_ABSOLUTE_VALUE, "ABSOLUTE_VALUE"},
  };
  return table;
}

void Add_Equation_Keyword_Table(Text_File_Manipulator &manipulator) {
  // Passing the address is sound because the table is a function-local static that lives until the
  // program exits.
  manipulator.Add_Keyword_Table(&Equation_Keyword_Table());
}
