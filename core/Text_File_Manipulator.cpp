/*
 * Keeps an ordered list of keyword tables and translates words to ids and back by asking them in
 * turn until one answers. Order matters: a table added earlier hides the same word or id in later
 * ones.
 */
#include "core/Text_File_Manipulator.h"

#include "core/Keyword_Table.h"

#include <algorithm>

Text_File_Manipulator::Text_File_Manipulator(const Keyword_Table *const firstTable) {
  Add_Keyword_Table(firstTable);
}

Text_File_Manipulator::~Text_File_Manipulator() = default;

bool Text_File_Manipulator::Add_Keyword_Table(const Keyword_Table *const table) {
  // A null table is skipped too, so the lookups can call through the pointers untested.
  if (table != nullptr && std::find(tables.begin(), tables.end(), table) == tables.end()) {
    tables.push_back(table);
  }
  return true;
}

bool Text_File_Manipulator::Remove_Last_Keyword_Table() {
  if (tables.empty()) {
    return false;
  }
  tables.pop_back();
  return true;
}

int32_t Text_File_Manipulator::Get_Keyword_Id(const std::string_view text) const {
  const Keyword_Key key(text);
  for (const Keyword_Table *const table : tables) {
    const int32_t id = table->Get_Id(key);
    if (id != NO_KEYWORD) {
      return id;
    }
  }
  return NO_KEYWORD;
}

int32_t Text_File_Manipulator::Get_Keyword_Id(const char *const text) const {
  // A string_view must not be built from a null pointer, so null is answered before the
  // conversion.
  return text == nullptr ? NO_KEYWORD : Get_Keyword_Id(std::string_view(text));
}

const char *Text_File_Manipulator::Get_Keyword_Text(const int32_t id) const {
  for (const Keyword_Table *const table : tables) {
    const char *const text = table->Get_Text(id);
    if (text != nullptr) {
      return text;
    }
  }
  return nullptr;
}
