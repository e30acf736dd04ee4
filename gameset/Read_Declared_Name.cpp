/*
 * Reads one quoted name from the parser and looks it up in the given registry.
 */
#include "gameset/Read_Declared_Name.h"

#include "core/Text_File_Parser.h"
#include "gameset/Name_Registry.h"

#include <string>

int32_t Read_Declared_Name(Text_File_Parser &parser, const Name_Registry &names) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  return names.Find(name, true);
}
