#pragma once

#include <cstdint>

class Keyword_Table;
class Text_File_Manipulator;

// The equation kernel's words. A node line is "ENODE" followed by its kind.
enum Equation_Keyword_Id : int32_t {
  EQUATION_ENODE = 40500,
  EQUATION_MULTIPLICATION = 40501,
  EQUATION_DIVISION = 40502,
  // Known to the table, but numbers come from the factory of the files that
  // hold them: the kernel builds no node for it.
  EQUATION_CONSTANT = 40503,
  EQUATION_ADDITION = 40504,
  EQUATION_SUBTRACTION = 40505,
  EQUATION_LESS_THAN = 40506,
  EQUATION_EQUALS = 40507,
  EQUATION_RANDOM_FRACTION = 40508,
  EQUATION_RANDOM_INTEGER = 40509,
  EQUATION_RANDOM_UP_TO = 40510,
  EQUATION_RANDOM_RANGE = 40511,
  EQUATION_IS_POSITIVE = 40512,
  EQUATION_IS_ZERO = 40513,
  EQUATION_MAX = 40514,
  EQUATION_MIN = 40515,
  EQUATION_NEGATE = 40516,
  EQUATION_IS_NEGATIVE = 40517,
  EQUATION_LESS_THAN_OR_EQUAL_TO = 40518,
  EQUATION_AND = 40519,
  EQUATION_OR = 40520,
  EQUATION_NOT = 40521,
  EQUATION_IF_THEN_ELSE = 40522,
  EQUATION_GREATER_THAN = 40523,
  EQUATION_GREATER_THAN_OR_EQUAL_TO = 40524,
  EQUATION_IS_BETWEEN = 5786345,
  EQUATION_ABSOLUTE_VALUE = 89423322,
};

const Keyword_Table &Equation_Keyword_Table();

// Whoever reads or writes equations adds the kernel's words to its tables;
// tables added before it win for a word both know.
void Add_Equation_Keyword_Table(Text_File_Manipulator &manipulator);
