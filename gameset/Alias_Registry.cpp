/*
 * Keeps the declared aliases as two parallel lists, names and visibilities, read by the same
 * index.
 */
#include "gameset/Alias_Registry.h"

#include "core/Text_File_Parser.h"
#include "gameset/Item_Declaration_Registry.h"

#include <string>

void Alias_Registry::Parse_Declaration(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  names.Add(name);
  visibilities.push_back(Visibility_From_Keyword(parser.Read_Keyword(CONSUME)));
}

int32_t Alias_Registry::Get_Visibility(const int32_t index) {
  // Turns away the negative index of a failed lookup, which the cast below would make a huge
  // position.
  if (index < 0 || index >= names.Count()) {
    return Item_Declaration_Registry::NOT_GIVEN;
  }
  return visibilities[static_cast<size_t>(index)];
}

bool Alias_Registry::Is_Server_Only(const int32_t index) {
  return Get_Visibility(index) == Item_Declaration_Registry::SERVER_ONLY;
}

// Both lists are emptied together, or old visibilities would answer for new names.
void Alias_Registry::Clear() {
  names.Clear();
  visibilities.clear();
}
