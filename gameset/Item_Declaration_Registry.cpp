/*
 * Keeps the declared items in two parallel vectors, where an item's position is its index.
 * Declarations append to both vectors, lookups go by lower-cased name or by index, and Clear
 * empties both, after which indexes handed out earlier no longer stand for their items.
 */
#include "gameset/Item_Declaration_Registry.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Name_Registry.h"

int32_t Visibility_From_Keyword(const int32_t keywordId) {
  switch (keywordId) {
    case GSK_SERVER_ONLY:
      return Item_Declaration_Registry::SERVER_ONLY;
    case GSK_USED_BY_CLIENT:
      return Item_Declaration_Registry::USED_BY_CLIENT;
    case GSK_CRITICAL_FOR_CLIENT:
      return Item_Declaration_Registry::CRITICAL_FOR_CLIENT;
    default:
      return Item_Declaration_Registry::NOT_GIVEN;
  }
}

void Item_Declaration_Registry::Parse_Declaration(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  // A repeated name returns before its visibility word is read, so that word is still unread in
  // the parser.
  if (Find_Item_Index(name) >= 0) {
    return;
  }
  // A full registry holds indexes 0 to 32766, which all fit in int16_t and leave -1 free to mean
  // undeclared.
  if (Count() >= MAX_ITEMS) {
    Diagnostic_Trace("Item \"%s\" not declared: no 16-bit index is left\n", name.c_str());
    return;
  }
  names.push_back(To_Lower_Ascii(name));
  // An unrecognised word still adds an entry, NOT_GIVEN, which keeps both vectors the same length.
  visibilities.push_back(Visibility_From_Keyword(parser.Read_Keyword(CONSUME)));
}

int16_t Item_Declaration_Registry::Parse_Item_Index(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  return Find_Item_Index(name);
}

int16_t Item_Declaration_Registry::Find_Item_Index(const std::string_view name) {
  const std::string key = To_Lower_Ascii(name);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == key) {
      return static_cast<int16_t>(i);
    }
  }
  return -1;
}

const char *Item_Declaration_Registry::Get_Item_Name(const int32_t index) {
  if (index < 0 || index >= Count()) {
    return ITEM_NOT_DEFINED;
  }
  return names[static_cast<size_t>(index)].c_str();
}

int32_t Item_Declaration_Registry::Get_Client_Visibility(const int32_t index) {
  if (index < 0 || index >= Count()) {
    return NOT_GIVEN;
  }
  return visibilities[static_cast<size_t>(index)];
}

void Item_Declaration_Registry::Clear() {
  names.clear();
  visibilities.clear();
}
