/*
 * Builds keyworded text in memory and sends it to a file in appended writes. The writing
 * operations end in Put, which gathers the text in one pending buffer until Flush or the
 * destructor passes it on. Keyword ids become words through the tables given to the base class. A
 * file that is not there or a write that fails clears the validity flag, and nothing here sets it
 * again. A line is made by writing the indentation, then the tokens, with the line-end kind passed
 * along with the last one.
 */
#include "core/Text_File_Writer.h"

#include "core/Diagnostic_Trace.h"
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Float_Format.h"

#include <algorithm>

namespace {

constexpr std::string_view ONE_LEVEL = "    ";

// Null when there is no file manager; the constructor then clears the validity flag.
File *Create_In_Saved_Area(const std::wstring &fileName) {
  Game_file_manager *const manager = Game_file_manager::Get();
  if (manager == nullptr) {
    return nullptr;
  }
  return manager->Open(fileName, false, true, true, true, false);
}

// One character is given for one, so a replaced string keeps its length.
char Quotable(const char character) {
  switch (character) {
    case '"':
      return '\'';
    case '\r':
    case '\n':
    case '\0':
      return ' ';
    default:
      return character;
  }
}

}  // namespace

Text_File_Writer::Text_File_Writer(const std::string_view name, const Keyword_Table *const firstTable)
    : Text_File_Writer(Ansi_To_Wide(name), firstTable) {}

Text_File_Writer::Text_File_Writer(const std::wstring &name, const Keyword_Table *const firstTable)
    : Text_File_Manipulator(firstTable), fileName(name), file(Create_In_Saved_Area(name)) {
  if (file == nullptr) {
    OK = false;
    return;
  }
  // Flush appends, so contents left from an earlier file would otherwise stay in front of the new
  // text.
  file->Set_Size(0);
}

Text_File_Writer::Text_File_Writer(File *const openFile, const Keyword_Table *const firstTable)
    : Text_File_Manipulator(firstTable), file(openFile) {
  if (file == nullptr) {
    OK = false;
  }
}

Text_File_Writer::~Text_File_Writer() {
  // The flush must come before the reference is given up. A failure here clears a flag that goes
  // with the writer, so an owner who needs the result calls Flush first and then checks it.
  Flush();
  if (file != nullptr) {
    file->Release();
  }
}

void Text_File_Writer::Flush() {
  // A write that did not reach the file makes the whole file invalid: its
  // owner must not take it for complete.
  if (file != nullptr && !pending.empty() &&
      !file->Write(pending.data(), static_cast<uint32_t>(pending.size()), FILE_OFFSET_APPEND)) {
    OK = false;
  }
  // Cleared after a failed write too: that text is not tried again, and later text is still
  // appended after the gap.
  pending.clear();
}

void Text_File_Writer::Put(const std::string_view text) {
  // Without a file the text is dropped, so the buffer does not grow.
  if (file == nullptr) {
    return;
  }
  pending.append(text);
}

void Text_File_Writer::Put_Token(const std::string_view token) {
  Put(token);
  Put(" ");
}

void Text_File_Writer::Put_Keyword_Token(const int32_t id) {
  const char *const word = Get_Keyword_Text(id);
  if (word == nullptr) {
    Diagnostic_Trace("Text_File_Writer: no keyword table knows the id %d", id);
    // The keyword and its blank are left out, but the caller goes on to write the rest of the
    // line, and the validity flag stays as it was.
    return;
  }
  Put_Token(word);
}

void Text_File_Writer::Indent() { indentation.append(ONE_LEVEL); }

void Text_File_Writer::Unindent() {
  // The smaller size is taken off because the sizes are unsigned: with no indentation left, 0 - 4
  // would wrap to a huge length.
  indentation.resize(indentation.size() - std::min(indentation.size(), ONE_LEVEL.size()));
}

void Text_File_Writer::Write_Indent() { Put(indentation); }

void Text_File_Writer::Write_Newline() { Put("\n"); }

void Text_File_Writer::Write_Line_End(const int32_t kind) {
  if (kind == LINE_END) {
    Put("\n");
  } else if (kind == BLANK_LINE_END) {
    Put("\n\n");
  }
}

void Text_File_Writer::Write_Keyword(const int32_t id, const int32_t kind) {
  Put_Keyword_Token(id);
  Write_Line_End(kind);
}

void Text_File_Writer::Write_Indented_Keyword(const int32_t id, const int32_t kind) {
  Write_Indent();
  Write_Keyword(id, kind);
}

void Text_File_Writer::Write_Indented_Keywords(const int32_t id1, const int32_t id2, const int32_t kind) {
  Write_Indent();
  Put_Keyword_Token(id1);
  Put_Keyword_Token(id2);
  Write_Line_End(kind);
}

void Text_File_Writer::Write_Keyword_Quoted(const int32_t id, const std::string_view text, const int32_t kind) {
  Write_Indent();
  Put_Keyword_Token(id);
  Write_Quoted_String(text, kind);
}

void Text_File_Writer::Write_Int(const int32_t value, const int32_t kind) {
  Put_Token(std::to_string(value));
  Write_Line_End(kind);
}

void Text_File_Writer::Write_Float(const float value, const int32_t kind) {
  Put_Token(Format_Text_File_Float(value));
  Write_Line_End(kind);
}

void Text_File_Writer::Write_Text(const char *const text, const int32_t kind) {
  // Null is written as an empty token, which leaves only the blank on the line.
  Put_Token(text != nullptr ? text : "");
  Write_Line_End(kind);
}

void Text_File_Writer::Write_String(const std::string_view text, const int32_t kind) {
  // Nothing is replaced or quoted here, so a text holding blanks reads back as several words.
  Put_Token(text);
  Write_Line_End(kind);
}

void Text_File_Writer::Write_Quoted_String(const std::string_view text, const int32_t kind) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  for (const char character : text) {
    quoted.push_back(Quotable(character));
  }
  quoted.push_back('"');
  Put_Token(quoted);
  Write_Line_End(kind);
}

void Text_File_Writer::Write_Vec2(const Vec2<float> &value, const int32_t kind) {
  Write_Float(value.x, NO_LINE_END);
  Write_Float(value.y, kind);
}

void Text_File_Writer::Write_Vec3(const Vec3<float> &value, const int32_t kind) {
  Write_Float(value.x, NO_LINE_END);
  Write_Float(value.y, NO_LINE_END);
  Write_Float(value.z, kind);
}

void Text_File_Writer::Write_Int_List(const int32_t id, const std::vector<int32_t> &values, const char *const name) {
  // Each line repeats the keyword and carries its own count, not the total: 120 values give lines
  // of 50, 50 and 20, which a reader has to join.
  for (size_t first = 0; first < values.size(); first += VALUES_PER_INT_LIST_LINE) {
    const size_t count = std::min(VALUES_PER_INT_LIST_LINE, values.size() - first);
    Write_Indent();
    Put_Keyword_Token(id);
    if (name != nullptr) {
      Write_Quoted_String(name, NO_LINE_END);
    }
    Write_Int(static_cast<int32_t>(count), NO_LINE_END);
    for (size_t index = first; index < first + count; ++index) {
      Write_Int(values[index], NO_LINE_END);
    }
    Write_Newline();
  }
}

void Text_File_Writer::Write_Bytes(const void *const bytes, const size_t length) {
  // The length is passed explicitly, so NUL bytes are kept, and no blank is added after the bytes.
  Put(std::string_view(static_cast<const char *>(bytes), length));
}
