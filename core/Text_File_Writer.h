#pragma once

#include "core/Text_File_Manipulator.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class File;

// Line-end kinds of the writing operations: what follows a line's last token
// and its blank. Any other kind writes nothing, as NO_LINE_END.
constexpr int32_t LINE_END = 1;
constexpr int32_t NO_LINE_END = 2;
constexpr int32_t BLANK_LINE_END = 3;

// Writes keyworded text files that Text_File_Parser reads back: keyword ids
// turned into words through the writer's tables, every token followed by one
// blank, 4 blanks of indentation per level, line feeds as line ends, numbers
// in the C locale.
//
// Quoted strings have no escapes in the format, so the characters that would
// end one early or break its line are replaced before writing: a double quote
// by a single quote, and a carriage return, line feed or NUL by a blank. What
// is read back is the string so replaced, never a corrupted file.
class Text_File_Writer : public Text_File_Manipulator {
 public:
  // Creates or truncates the file (a relative name in the ANSI code page) in
  // the saved area. When that fails the validity flag is cleared and nothing
  // is written.
  Text_File_Writer(std::string_view fileName, const Keyword_Table *firstTable);
  // The same for a name in any language.
  Text_File_Writer(const std::wstring &fileName, const Keyword_Table *firstTable);
  // Appends to a file already open, taking over the caller's reference.
  Text_File_Writer(File *file, const Keyword_Table *firstTable);
  // Writes out what is still buffered and closes the file.
  ~Text_File_Writer() override;

  void Indent();
  // Nothing when there is no indentation left.
  void Unindent();
  void Write_Indent();
  void Write_Newline();
  void Write_Line_End(int32_t kind);

  void Write_Keyword(int32_t id, int32_t kind);
  void Write_Indented_Keyword(int32_t id, int32_t kind);
  void Write_Indented_Keywords(int32_t id1, int32_t id2, int32_t kind);
  // The indentation, the word and the string quoted.
  void Write_Keyword_Quoted(int32_t id, std::string_view text, int32_t kind);
  void Write_Int(int32_t value, int32_t kind);
  void Write_Float(float value, int32_t kind);
  // The text unquoted, as one word.
  void Write_Text(const char *text, int32_t kind);
  void Write_String(std::string_view text, int32_t kind);
  void Write_Quoted_String(std::string_view text, int32_t kind);
  void Write_Vec2(const Vec2<float> &value, int32_t kind);
  void Write_Vec3(const Vec3<float> &value, int32_t kind);
  // The position x, y, z and the yaw and pitch of an object with those fields.
  template <typename Spatial_Object>
  void Write_Spatial(const Spatial_Object &object, int32_t kind);
  // Lines of at most 50 values, each the indentation, the id's word, the name
  // quoted when given, the count of the line's values and the values. An
  // empty list writes nothing.
  void Write_Int_List(int32_t id, const std::vector<int32_t> &values, const char *name);
  // Bytes written as they are: text that was read raw from another file.
  void Write_Bytes(const void *bytes, size_t length);
  // Appends what is buffered to the file now, so that a long output need not
  // be held whole. Only for a file that takes appended writes: a file inside
  // a pack takes a single write of its whole contents.
  void Flush();

  // The file name given at construction; empty for an already open file.
  const std::wstring &Get_File_Name() const { return fileName; }

 private:
  static constexpr size_t VALUES_PER_INT_LIST_LINE = 50;

  void Put(std::string_view text);
  void Put_Token(std::string_view token);
  void Put_Keyword_Token(int32_t id);

  const std::wstring fileName;
  File *file = nullptr;
  std::string indentation;
  // The text not yet written out, kept until Flush or until the writer goes:
  // one write per token would cost a system call each, and a file inside a
  // pack is written whole.
  std::string pending;
};

template <typename Spatial_Object>
void Text_File_Writer::Write_Spatial(const Spatial_Object &object, const int32_t kind) {
  Write_Float(object.x, NO_LINE_END);
  Write_Float(object.y, NO_LINE_END);
  Write_Float(object.z, NO_LINE_END);
  Write_Float(object.yaw, NO_LINE_END);
  Write_Float(object.pitch, kind);
}
