#pragma once

#include "core/Keyword_Table.h"
#include "core/Random_access_file.h"
#include "core/Text_File_Manipulator.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class File;
class Text_File_Parser_Callback;

// Read modes of the value readers: CONSUME moves past the value read; any
// other mode (PEEK) leaves the read position where it was, so the next reader
// reads the same value again.
constexpr int32_t PEEK = 1;
constexpr int32_t CONSUME = 2;

// Reads a keyworded text file one keyword line at a time. A keyword line is a
// line whose first word is a word of one of the parser's keyword tables; every
// other line (blank lines, comments, unknown words) is passed over. After
// Next_Keyword the caller switches on Get_Keyword and reads the values that
// follow on the line, one blank-separated word at a time. A block is read by
// pushing the id of its closing keyword, which is then reported as
// END_OF_BLOCK.
//
// Comments: a line whose first word begins with "/" is passed over; a first
// word beginning with "/*" opens a comment that runs to the next "*/", maybe
// lines later, and the word after the "*/" is the line's first word. Quoted
// strings run from a double quote to the next double quote or the end of the
// line and have no escapes. Missing values read as 0, false or empty; nothing
// here throws or reports a malformed value.
class Text_File_Parser : public Text_File_Manipulator {
 public:
  // Lines longer than this stop the reading with an error: no format of the
  // game comes near it, and past it the file is not a keyworded text.
  static constexpr size_t MAX_LINE_LENGTH = size_t(1) << 20;
  // The located line is cut to this many characters.
  static constexpr size_t MAX_LOCATED_LINE_LENGTH = 9999;
  // Blocks open at once. No format of the game nests more than a few levels
  // (a game-set entry and the lists inside it); a file past this is not one
  // of them, and the bound keeps the block stack, and the indentation of
  // whatever writes the file back, small.
  static constexpr size_t MAX_BLOCK_DEPTH = 64;

  // Opens the file through the game's file manager. A file that cannot be
  // opened clears the validity flag; every read then reports end of file.
  Text_File_Parser(const std::wstring &fileName, const Keyword_Table *firstTable, bool allowWorkingDirectory);
  // The name is in the ANSI code page.
  Text_File_Parser(std::string_view fileName, const Keyword_Table *firstTable, bool allowWorkingDirectory);
  // Reads a file already open, taking over the caller's reference.
  Text_File_Parser(File *file, const Keyword_Table *firstTable);
  ~Text_File_Parser() override;

  // Reads lines until a keyword line; false at end of file.
  bool Next_Keyword();
  // Reads the next line whatever it holds; its words are read as values.
  bool Next_Line();
  // The current keyword; END_OF_BLOCK when it closes the innermost block.
  int32_t Get_Keyword() const;
  bool Is_Keyword(int32_t id) const;
  // Pushes the closing keyword; with MAX_BLOCK_DEPTH blocks open already it
  // stops the reading with an error on the current line instead and returns
  // false, as a block's reader returns when the file ends inside it.
  bool Begin_Block(int32_t closingKeyword);
  // The closing keyword popped; NO_KEYWORD when no block is open.
  int32_t End_Block();
  int32_t Get_Block_Depth() const { return static_cast<int32_t>(blockStack.size()); }

  // Value readers. Each reads the next word of the current line; those that
  // return bool return the validity flag.
  int32_t Read_Keyword(int32_t mode);
  bool Read_Expected_Keyword(int32_t id, int32_t mode);
  // Optional sign and decimal digits, the rest ignored: 0 when there are no
  // digits; values beyond 32 bits saturate.
  bool Read_Int(int32_t &value, int32_t mode);
  bool Read_Bool(bool &value, int32_t mode);
  // A decimal number read in the C locale whatever the process's locale.
  bool Read_Float(float &value, int32_t mode);
  // Whether the next word, read as a double, equals value exactly.
  bool Read_Expected_Float(float value, int32_t mode);
  bool Read_Vec2(Vec2<float> &value, int32_t mode);
  bool Read_Vec3(Vec3<float> &value, int32_t mode);
  bool Read_Word(std::string &value, int32_t mode);
  // The text between the next double quote on the line and the following
  // double quote (or the end of the line); empty when no quote is left.
  bool Read_Quoted_String(std::string &value, int32_t mode);
  // As Read_Quoted_String, the ANSI text converted to wide.
  bool Read_Quoted_Wide_String(std::wstring &value, int32_t mode);
  // The next word, consumed; valid until the next line is read.
  const char *Read_Token();
  // The first character of the next word without reading it; '\0' when no
  // word is left on the line.
  char Peek_Character() const;
  // The words left on the current line.
  size_t Words_Left() const;
  // Whether the rest of the current line holds count entries of wordsEach
  // words, and wordsAfter words after them. A count read from a file is
  // checked with it before anything is looped, reserved or kept by the
  // count: a count the line does not hold was never written by the game.
  // False for a negative count too, with why saying "the KEYWORD line
  // counts N <entries> and holds M".
  bool Holds_Entries(std::string_view keyword, int32_t count, size_t wordsEach, std::string_view entries,
                     std::string &why, size_t wordsAfter = 0) const;

  // Reads a position (x, y, z) and a direction (yaw, pitch) into an object
  // with Set_Position (position, flag) and Set_Direction (two floats).
  template <typename Spatial_Object>
  bool Read_Spatial(Spatial_Object &object, int32_t mode);

  // Moves to the next line, from the start of the next unread line, whose
  // first word is the id's word (comments skipped) and reads it as with
  // Next_Keyword. False, with nothing moved, when there is none.
  bool Skip_To_Keyword(int32_t id);
  // Skip_To_Keyword with the closing keyword of the innermost block.
  bool Skip_To_Block_End();
  // Moves on as Skip_To_Keyword and gives the raw bytes passed over, up to
  // the start of the closing keyword's line (empty when it is not found).
  void Copy_Block_Bytes(int32_t closingKeyword, std::string &bytes);

  // Back to the start of the file for another pass; the line number starts
  // again, while the current keyword, line and blocks stay.
  void Rewind();
  void Get_File_Name(std::wstring &out) const;
  // Bytes of the file before the start of the next unread line.
  uint32_t Get_Offset() const { return file.Get_Position(); }
  uint32_t Get_File_Size() const { return file.Get_Size(); }
  int32_t Get_Line_Number() const { return lineNumber; }
  // For text cut from a longer file: the next line read is numbered line + 1.
  void Set_Line_Number(const int32_t line) { lineNumber = line; }
  void Set_Callback(Text_File_Parser_Callback *newCallback) { callback = newCallback; }

  // "'file'(line) : " followed by the current line as it was read, cut to
  // MAX_LOCATED_LINE_LENGTH characters; for messages about the line.
  std::string Get_Located_Line() const;
  // The first error that stopped the reading (the file could not be opened,
  // a line was too long or blocks nested too deep), with the file name and
  // line number; empty when there was none.
  const std::string &Get_Error() const { return error; }

 private:
  void Open_By_Name(const std::wstring &fileName, bool allowWorkingDirectory);
  bool Read_Next_Line();
  bool Skip_Block_Comment();
  // The next word, cut in place, so that its data is NUL-terminated; the
  // read position moves past it only with CONSUME.
  std::string_view Cut_Word(int32_t mode);
  size_t Skip_Blanks(size_t from) const;
  bool Find_Keyword_Line(int32_t id, uint32_t &lineStart) const;
  std::string Location_Prefix() const;
  void Stop_With_Error(const std::string &message);

  std::vector<int32_t> blockStack;
  Random_access_file file;
  int32_t currentKeyword = NO_KEYWORD;
  // The current line, words cut in place by NULs; readPosition indexes it.
  std::string line;
  size_t readPosition = 0;
  int32_t lineNumber = 0;
  // Where the current line lies in the file, for the located line.
  uint32_t lineStart = 0;
  uint32_t lineEnd = 0;
  bool stopped = false;
  std::string error;
  Text_File_Parser_Callback *callback = nullptr;
};

template <typename Spatial_Object>
bool Text_File_Parser::Read_Spatial(Spatial_Object &object, const int32_t mode) {
  const size_t start = readPosition;
  Vec3<float> position = {};
  float direction[2] = {};
  Read_Vec3(position, CONSUME);
  Read_Float(direction[0], CONSUME);
  Read_Float(direction[1], CONSUME);
  object.Set_Position(position, false);
  object.Set_Direction(direction);
  if (mode != CONSUME) {
    readPosition = start;
  }
  return OK;
}
