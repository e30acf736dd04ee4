#pragma once

#include "core/OK_Object.h"

#include <cstdint>
#include <string_view>
#include <vector>

class Keyword_Table;

// What the keyworded-file reader and writer share: the validity flag and the
// ordered list of keyword tables through which words and ids are translated.
// The tables are not owned; each is in the list at most once.
class Text_File_Manipulator : public OK_Object {
 public:
  explicit Text_File_Manipulator(const Keyword_Table *firstTable);
  virtual ~Text_File_Manipulator();
  Text_File_Manipulator(const Text_File_Manipulator &) = delete;
  Text_File_Manipulator &operator=(const Text_File_Manipulator &) = delete;

  // Appends the table unless it is listed already; true.
  bool Add_Keyword_Table(const Keyword_Table *table);
  // Removes the table added last; false when the list is empty.
  bool Remove_Last_Keyword_Table();
  // The id from the first table, in list order, that knows the word;
  // NO_KEYWORD when none does (or the word is null).
  int32_t Get_Keyword_Id(std::string_view text) const;
  int32_t Get_Keyword_Id(const char *text) const;
  // The word from the first table that knows the id; null when none does.
  const char *Get_Keyword_Text(int32_t id) const;

 private:
  std::vector<const Keyword_Table *> tables;
};
