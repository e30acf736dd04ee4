#pragma once

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "tests/core/Memory_File.h"

#include <functional>
#include <string>
#include <vector>

// Save lines of the object kinds, read and written through memory.
namespace spatial_test {

inline const Keyword_Table &No_Keywords() {
  static const Keyword_Table table = {};
  return table;
}

// What writing does to an empty file, as text.
inline std::string Written_Text(const std::function<void(Text_File_Writer &)> &add_tables,
                                const std::function<void(Text_File_Writer &)> &write) {
  Memory_File *const file = new Memory_File();
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &No_Keywords());
    add_tables(writer);
    write(writer);
  }
  const std::string text(file->bytes.begin(), file->bytes.end());
  file->Release();
  return text;
}

// Hands every keyword line of the text to read; the lines it refuses are
// returned in order by keyword id.
inline std::vector<int32_t> Read_Lines(const std::string &text,
                                       const std::function<void(Text_File_Parser &)> &add_tables,
                                       const std::function<bool(Text_File_Parser &)> &read) {
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &No_Keywords());
  add_tables(parser);
  std::vector<int32_t> refused;
  while (parser.Next_Keyword()) {
    if (!read(parser)) {
      refused.push_back(parser.Get_Keyword());
    }
  }
  return refused;
}

}  // namespace spatial_test
