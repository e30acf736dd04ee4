/*
 * Reads a keyworded text file line by line and hands out the current line's words as keywords,
 * numbers, vectors and strings. Next_Keyword or Next_Line loads a line through Read_Next_Line; the
 * Read methods then move readPosition along it and cut words in place with NULs. The first failure
 * is kept in error, sets stopped and clears OK, after which no further line is read. The skipping
 * and copying methods search the raw file bytes ahead, then seek and resume through Next_Keyword.
 */
#include "core/Text_File_Parser.h"

#include "core/Path_Utilities.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser_Callback.h"

#include <locale.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Numbers in keyworded files are always written with a point, so they are
// read in the C locale whatever the player's locale says.
locale_t C_Locale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

bool Is_Blank(const char character) { return character == ' ' || character == '\t'; }

// Bytes that end a word: blanks, line breaks and the NUL a cut leaves. Every
// word of every line is scanned against them, so one table look-up per byte.
constexpr std::array<bool, 256> WORD_DELIMITERS = [] {
  std::array<bool, 256> delimiters{};
  for (const char character : {' ', '\t', '\r', '\n', '\0'}) {
    delimiters[static_cast<uint8_t>(character)] = true;
  }
  return delimiters;
}();

bool Is_Word_Delimiter(const char character) { return WORD_DELIMITERS[static_cast<uint8_t>(character)]; }

bool Is_Line_Break(const uint8_t byte) { return byte == '\r' || byte == '\n'; }

// The atoi rule, but saturating instead of overflowing.
int32_t Parse_Int(const char *text) {
  bool negative = false;
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
  }
  int64_t magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = magnitude * 10 + (*text - '0');
    // Clamping after each digit keeps the 64-bit product from overflowing. The limit is
    // 2147483648, one above INT32_MAX, so that "-2147483648" comes out exactly; a positive value
    // is brought down to 2147483647 at the end.
    if (magnitude > int64_t(INT32_MAX) + 1) {
      magnitude = int64_t(INT32_MAX) + 1;
    }
  }
  const int64_t value = negative ? -magnitude : magnitude;
  return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

bool Is_Digit(const char character) { return character >= '0' && character <= '9'; }

// The atof rule in the C locale. A word is cut in place, so its view ends
// where strtod would stop at the latest. Plain decimal numbers, almost every
// number of a file, take from_chars, which reads them as strtod does
// (correctly rounded, stopping at the first character that does not fit)
// at a fraction of the cost; hexadecimal forms, words with no digit to start
// with and numbers out of range are left to strtod itself.
double Parse_Double(const std::string_view word) {
  // from_chars takes a minus but no plus; "+-1" is no number for either.
  const size_t start = !word.empty() && word[0] == '+' ? 1 : 0;
  const size_t first = start == 0 && !word.empty() && word[0] == '-' ? 1 : start;
  // "0x10" must not take the fast path: from_chars would stop after the 0 and report success with
  // the value 0.
  const bool decimal = first < word.size() && (Is_Digit(word[first]) || word[first] == '.') &&
                       !(word[first] == '0' && first + 1 < word.size() && (word[first + 1] | 0x20) == 'x');
  if (decimal) {
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(word.data() + start, word.data() + word.size(), value);
    if (result.ec == std::errc()) {
      return value;
    }
  }
  // strtod needs a terminator after the word: Cut_Word has written a NUL there, or the line's own
  // stands there. An empty word reads as 0.
  return strtod_l(word.data(), nullptr, C_Locale());
}

// Narrowing rounds to the nearest float and overflows to an infinity, as
// IEEE 754 defines it, so every word has a float.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

// A game file name for messages: ANSI as the rest of the text, or UTF-8 when
// a character has no ANSI byte.
std::string Narrow_Name(const std::wstring &name) {
  std::string narrow;
  if (Wide_To_Ansi(name, narrow)) {
    return narrow;
  }
  return Wide_To_Utf8(name);
}

}  // namespace

Text_File_Parser::Text_File_Parser(const std::wstring &fileName, const Keyword_Table *const firstTable,
                                   const bool allowWorkingDirectory)
    : Text_File_Manipulator(firstTable) {
  Open_By_Name(fileName, allowWorkingDirectory);
}

Text_File_Parser::Text_File_Parser(const std::string_view fileName, const Keyword_Table *const firstTable,
                                   const bool allowWorkingDirectory)
    : Text_File_Manipulator(firstTable) {
  Open_By_Name(To_Wide_String(fileName), allowWorkingDirectory);
}

Text_File_Parser::Text_File_Parser(File *const openFile, const Keyword_Table *const firstTable)
    : Text_File_Manipulator(firstTable) {
  if (!file.Open_File(openFile)) {
    Stop_With_Error("file cannot be read");
  }
}

Text_File_Parser::~Text_File_Parser() = default;

void Text_File_Parser::Open_By_Name(const std::wstring &fileName, const bool allowWorkingDirectory) {
  // A failed open leaves the object built but stopped, with OK false, so whoever constructs it has
  // to test that. The message has no line number, since no line has been read.
  if (!file.Open(fileName, allowWorkingDirectory)) {
    error = "'" + Narrow_Name(Printable_Text(fileName)) + "' : file cannot be opened";
    stopped = true;
    OK = false;
  }
}

void Text_File_Parser::Stop_With_Error(const std::string &message) {
  // The first error wins: later ones leave its text and line number as they were.
  if (error.empty()) {
    error = Location_Prefix() + message;
  }
  stopped = true;
  OK = false;
}

bool Text_File_Parser::Read_Next_Line() {
  if (stopped || file.At_End()) {
    return false;
  }
  // The line count is 32 bits: a file of more lines is no file of the game.
  if (lineNumber == std::numeric_limits<int32_t>::max()) {
    Stop_With_Error("more than " + std::to_string(lineNumber) + " lines");
    return false;
  }
  // The offsets around the read let Get_Located_Line go back to the file's own bytes after cutting
  // has changed the line buffer.
  lineStart = file.Get_Position();
  file.Read_Line(line);
  lineEnd = file.Get_Position();
  ++lineNumber;
  readPosition = 0;
  if (line.size() > MAX_LINE_LENGTH) {
    // The line is emptied so that later word reads find nothing rather than part of the refused
    // line.
    line.clear();
    Stop_With_Error("line longer than " + std::to_string(MAX_LINE_LENGTH) + " characters");
    return false;
  }
  if (callback != nullptr) {
    callback->On_Line(*this);
  }
  return true;
}

size_t Text_File_Parser::Skip_Blanks(size_t from) const {
  while (from < line.size() && Is_Blank(line[from])) {
    ++from;
  }
  return from;
}

// Ends the next word in place with a NUL over its delimiter. The NUL is itself a delimiter, so a
// word that was just looked at comes out the same when read again. The view points into the line
// buffer and holds until the next line is read.
std::string_view Text_File_Parser::Cut_Word(const int32_t mode) {
  const size_t start = Skip_Blanks(readPosition);
  // The string's own terminator is a delimiter, so the scan needs no bound.
  const char *const text = line.c_str();
  size_t stop = start;
  while (!Is_Word_Delimiter(text[stop])) {
    ++stop;
  }
  size_t next = stop;
  if (stop < line.size()) {
    line[stop] = '\0';
    // Stepping over the NUL matters: Skip_Blanks does not pass it, and the next read would get an
    // empty word.
    next = stop + 1;
  }
  if (mode == CONSUME) {
    readPosition = next;
  }
  // At the end of the line this is the string's own terminator: an empty word.
  return std::string_view(line.c_str() + start, stop - start);
}

char Text_File_Parser::Peek_Character() const {
  const size_t start = Skip_Blanks(readPosition);
  return start < line.size() && !Is_Word_Delimiter(line[start]) ? line[start] : '\0';
}

size_t Text_File_Parser::Words_Left() const {
  size_t words = 0;
  bool inWord = false;
  for (size_t at = readPosition; at < line.size(); ++at) {
    const bool delimiter = Is_Word_Delimiter(line[at]);
    words += !delimiter && !inWord ? 1 : 0;
    inWord = !delimiter;
  }
  return words;
}

bool Text_File_Parser::Holds_Entries(const std::string_view keyword, const int32_t count, const size_t wordsEach,
                                     const std::string_view entries, std::string &why,
                                     const size_t wordsAfter) const {
  const size_t words = Words_Left();
  // With 10 words left, 1 reserved after the entries and 3 words for each, 3 entries are held: a
  // count of 3 passes and 4 fails. Testing words > wordsAfter first keeps the unsigned subtraction
  // from wrapping.
  const size_t held = wordsEach > 0 && words > wordsAfter ? (words - wordsAfter) / wordsEach : 0;
  if (count >= 0 && static_cast<uint64_t>(count) <= held) {
    return true;
  }
  why = "the " + std::string(keyword) + " line counts " + std::to_string(count) + " " + std::string(entries) +
        " and holds " + std::to_string(held);
  return false;
}

// Reads on through the lines the comment spans and leaves the read position just after its close,
// so a keyword can follow on that line.
bool Text_File_Parser::Skip_Block_Comment() {
  for (;;) {
    const size_t close = line.find("*/", readPosition);
    if (close != std::string::npos) {
      readPosition = close + 2;
      return true;
    }
    if (!Read_Next_Line()) {
      return false;
    }
  }
}

bool Text_File_Parser::Next_Keyword() {
  for (;;) {
    if (!Read_Next_Line()) {
      return false;
    }
    std::string_view word = Cut_Word(CONSUME);
    if (word.starts_with("/*")) {
      if (!Skip_Block_Comment()) {
        return false;
      }
      word = Cut_Word(CONSUME);
    }
    // A line whose first word no table knows is passed over whole, with no error.
    currentKeyword = Get_Keyword_Id(word);
    if (currentKeyword != NO_KEYWORD) {
      return true;
    }
  }
}

bool Text_File_Parser::Next_Line() {
  if (!Read_Next_Line()) {
    return false;
  }
  // A line taken as plain data has no keyword; without this Get_Keyword would still report the one
  // from an earlier line.
  currentKeyword = NO_KEYWORD;
  return true;
}

int32_t Text_File_Parser::Get_Keyword() const {
  // The innermost block's closing keyword is reported as END_OF_BLOCK, so a reading loop can test
  // one value whichever block it is in. The block stays open until End_Block is called.
  if (!blockStack.empty() && currentKeyword == blockStack.back()) {
    return END_OF_BLOCK;
  }
  return currentKeyword;
}

bool Text_File_Parser::Is_Keyword(const int32_t id) const { return Get_Keyword() == id; }

bool Text_File_Parser::Begin_Block(const int32_t closingKeyword) {
  // Reaching the depth limit stops the parser and pushes nothing, so a false result must not be
  // paired with End_Block, which would close an outer block.
  if (blockStack.size() >= MAX_BLOCK_DEPTH) {
    Stop_With_Error("blocks nested deeper than " + std::to_string(MAX_BLOCK_DEPTH));
    return false;
  }
  blockStack.push_back(closingKeyword);
  return true;
}

int32_t Text_File_Parser::End_Block() {
  if (blockStack.empty()) {
    return NO_KEYWORD;
  }
  const int32_t closingKeyword = blockStack.back();
  blockStack.pop_back();
  return closingKeyword;
}

int32_t Text_File_Parser::Read_Keyword(const int32_t mode) { return Get_Keyword_Id(Cut_Word(mode)); }

bool Text_File_Parser::Read_Expected_Keyword(const int32_t id, const int32_t mode) {
  return Read_Keyword(mode) == id;
}

bool Text_File_Parser::Read_Int(int32_t &value, const int32_t mode) {
  // A missing word, or one that does not start as a number, gives 0. The returned OK is the
  // parser's state, not a sign that a number was found.
  value = Parse_Int(Cut_Word(mode).data());
  return OK;
}

bool Text_File_Parser::Read_Bool(bool &value, const int32_t mode) {
  value = Parse_Int(Cut_Word(mode).data()) != 0;
  return OK;
}

bool Text_File_Parser::Read_Float(float &value, const int32_t mode) {
  value = static_cast<float>(Parse_Double(Cut_Word(mode)));
  return OK;
}

bool Text_File_Parser::Read_Expected_Float(const float value, const int32_t mode) {
  return Parse_Double(Cut_Word(mode)) == static_cast<double>(value);
}

bool Text_File_Parser::Read_Vec2(Vec2<float> &value, const int32_t mode) {
  // The parts are consumed even for a look-ahead, since y has to be read from behind x; the
  // position is then put back. The cuts stay in the line but do not change a second read.
  const size_t start = readPosition;
  Read_Float(value.x, CONSUME);
  Read_Float(value.y, CONSUME);
  if (mode != CONSUME) {
    readPosition = start;
  }
  return OK;
}

bool Text_File_Parser::Read_Vec3(Vec3<float> &value, const int32_t mode) {
  const size_t start = readPosition;
  Read_Float(value.x, CONSUME);
  Read_Float(value.y, CONSUME);
  Read_Float(value.z, CONSUME);
  if (mode != CONSUME) {
    readPosition = start;
  }
  return OK;
}

bool Text_File_Parser::Read_Word(std::string &value, const int32_t mode) {
  value = Cut_Word(mode);
  return OK;
}

bool Text_File_Parser::Read_Quoted_String(std::string &value, const int32_t mode) {
  // Text between the read position and the opening quote is skipped. A line without a quote gives
  // an empty string and, when consuming, uses up the rest of the line.
  const size_t open = line.find('"', readPosition);
  if (open == std::string::npos) {
    value.clear();
    if (mode == CONSUME) {
      readPosition = line.size();
    }
    return OK;
  }
  size_t close = open + 1;
  // A string with no closing quote ends at the line break or at the NUL of an earlier cut.
  while (close < line.size() && line[close] != '"' && line[close] != '\r' && line[close] != '\n' &&
         line[close] != '\0') {
    ++close;
  }
  value.assign(line, open + 1, close - open - 1);
  size_t next = close;
  if (close < line.size()) {
    line[close] = '\0';
    next = close + 1;
  }
  if (mode == CONSUME) {
    readPosition = next;
  }
  return OK;
}

bool Text_File_Parser::Read_Quoted_Wide_String(std::wstring &value, const int32_t mode) {
  std::string narrow;
  Read_Quoted_String(narrow, mode);
  value = To_Wide_String(narrow);
  return OK;
}

// The pointer leads into the line buffer, so it must be used or copied before the next line is
// read.
const char *Text_File_Parser::Read_Token() { return Cut_Word(CONSUME).data(); }

// Searches the raw bytes from the file position for a line that begins with the word, past blanks
// and comments. Nothing is cut or moved, so a failed search leaves the parser where it was.
bool Text_File_Parser::Find_Keyword_Line(const int32_t id, uint32_t &foundLineStart) const {
  const char *const word = Get_Keyword_Text(id);
  if (word == nullptr) {
    return false;
  }
  const size_t wordLength = std::strlen(word);
  const std::span<const uint8_t> data = file.Get_Data();
  const size_t size = data.size();
  size_t position = file.Get_Position();
  size_t scanLine = position;
  while (position < size) {
    const uint8_t byte = data[position];
    if (Is_Blank(static_cast<char>(byte))) {
      ++position;
      continue;
    }
    if (Is_Line_Break(byte)) {
      scanLine = ++position;
      continue;
    }
    if (byte == '/') {
      if (position + 1 < size && data[position + 1] == '*') {
        const void *const close = memmem(data.data() + position + 2, size - position - 2, "*/", 2);
        if (close == nullptr) {
          return false;
        }
        position = static_cast<size_t>(static_cast<const uint8_t *>(close) - data.data()) + 2;
      } else {
        while (position < size && !Is_Line_Break(data[position])) {
          ++position;
        }
        if (position == size) {
          return false;
        }
        ++position;
      }
      // After a comment the noted start moves past it, so that seeking there makes the keyword the
      // first word Next_Keyword reads.
      scanLine = position;
      continue;
    }
    if (size - position >= wordLength && std::memcmp(data.data() + position, word, wordLength) == 0) {
      const size_t after = position + wordLength;
      // The match must end as a word: a search for END does not stop at ENDING.
      if (after == size || Is_Blank(static_cast<char>(data[after])) || Is_Line_Break(data[after]) ||
          data[after] == '/') {
        foundLineStart = static_cast<uint32_t>(scanLine);
        return true;
      }
    }
    while (position < size && !Is_Line_Break(data[position])) {
      ++position;
    }
  }
  return false;
}

bool Text_File_Parser::Skip_To_Keyword(const int32_t id) {
  uint32_t foundLineStart = 0;
  if (stopped || !Find_Keyword_Line(id, foundLineStart)) {
    return false;
  }
  // Reading the found line through Next_Keyword updates the current keyword and leaves the line's
  // other words ready to read.
  file.Seek(foundLineStart);
  Next_Keyword();
  return true;
}

bool Text_File_Parser::Skip_To_Block_End() {
  return !blockStack.empty() && Skip_To_Keyword(blockStack.back());
}

void Text_File_Parser::Copy_Block_Bytes(const int32_t closingKeyword, std::string &bytes) {
  // The file position is already past the current line, so the copy starts with the line after it
  // and stops before the closing line. The result is empty when no closing keyword is found, too.
  const uint32_t blockStart = file.Get_Position();
  uint32_t foundLineStart = 0;
  bytes.clear();
  if (stopped || !Find_Keyword_Line(closingKeyword, foundLineStart)) {
    return;
  }
  const std::span<const uint8_t> data = file.Get_Data();
  bytes.assign(reinterpret_cast<const char *>(data.data()) + blockStart, foundLineStart - blockStart);
  file.Seek(foundLineStart);
  Next_Keyword();
}

// Goes back to the first line but leaves the stopped state, the error, the open blocks and the
// current keyword as they are.
void Text_File_Parser::Rewind() {
  file.Seek(0);
  lineNumber = 0;
}

void Text_File_Parser::Get_File_Name(std::wstring &out) const { file.Get_Name(out); }

std::string Text_File_Parser::Location_Prefix() const {
  std::wstring name;
  file.Get_Name(name);
  std::string prefix = "'" + Narrow_Name(Printable_Text(name)) + "'(" + std::to_string(lineNumber) + ") : ";
  if (prefix.size() > 255) {
    prefix.resize(255);
  }
  return prefix;
}

std::string Text_File_Parser::Get_Located_Line() const {
  // The line's own break is kept; any other control byte of the file is
  // shown escaped.
  std::string text;
  const std::span<const uint8_t> data = file.Get_Data();
  // The bytes come from the file because the line buffer may hold NULs where words were cut.
  // Carriage returns are left out.
  for (uint32_t offset = lineStart; offset < lineEnd && text.size() < MAX_LOCATED_LINE_LENGTH; ++offset) {
    if (data[offset] != '\r') {
      text.push_back(static_cast<char>(data[offset]));
    }
  }
  // The break is taken off before Printable_Text so that it is not escaped, and put back after the
  // length cut, so the result can be one character over the limit.
  const bool ended = !text.empty() && text.back() == '\n';
  if (ended) {
    text.pop_back();
  }
  std::string located = Location_Prefix() + Printable_Text(text);
  if (located.size() > MAX_LOCATED_LINE_LENGTH) {
    located.resize(MAX_LOCATED_LINE_LENGTH);
  }
  return ended ? located + "\n" : located;
}
