/*
 * Reads an assertion's equation and text; Get_Equation dereferences the pointer, so it needs a
 * valid action.
 */
#include "gameset/Assert_Blueprint.h"

#include "gameset/Equation_Blueprint.h"

Assert_Blueprint::Assert_Blueprint(Text_File_Parser &parser)
    : equation(Equation_Blueprint::Registry.Find_From_Parser(parser)) {
  if (equation == nullptr) {
    OK = false;
    return;
  }
  Read_Text(parser);
}
