/*
 * Resolves a quoted name to its index in the registry once, at parse time, and turns the index
 * back into text for the description, with placeholder names for an index that is unset or outside
 * the registry.
 */
#include "gameset/Object_Finder_Named_Index.h"

#include "core/Text_File_Parser.h"
#include "gameset/Name_Registry.h"

bool Object_Finder_Named_Index::Parse(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  index = names.Find(name, true);
  return index >= 0;
}

void Object_Finder_Named_Index::Describe() {
  std::string name;
  if (index == -1) {
    name = "<Invalid>";
  } else if (index < 0 || index >= names.Count()) {
    name = "<Out Of Range>";
  } else {
    name = names.Get(index);
  }
  Set_Description(std::string(prefix) + name + "'");
}
