/*
 * Gives a blueprint its name, from the parser, from code or from its id, and reads its tooltip
 * key.
 */
#include "gameset/Named_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

Named_Blueprint::Named_Blueprint(Text_File_Parser &parser) {
  parser.Read_Quoted_String(name, CONSUME);
  Check_Name();
}

Named_Blueprint::Named_Blueprint(const std::string &givenName) : name(givenName) { Check_Name(); }

// Needs no Check_Name, as the text is never empty; the base is already constructed when Get_Id
// runs.
Named_Blueprint::Named_Blueprint() : name("Unnamed " + std::to_string(Get_Id())) {}

void Named_Blueprint::Check_Name() {
  if (name.empty()) {
    OK = false;
  }
}

bool Named_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != GSK_BLUEPRINT_TOOLTIP) {
    return false;
  }
  parser.Read_Word(tooltipKey, CONSUME);
  return true;
}
