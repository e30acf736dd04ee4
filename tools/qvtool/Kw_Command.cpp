/*
 * Implements the kw command, which takes a keyworded text file through up to three passes of one
 * parser. The first pass gathers the keywords and pairs block openers with their closers; the
 * second runs the rewriter without a writer to find the first error; the third, left out with
 * --check, runs it again and writes to standard output. The parser has to be rewound between
 * passes, and the collected table has to be attached to it before the rewriter first asks for
 * keywords.
 */
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "core/Keyword_Table.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "tools/qvtool/Qvtool_Command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const char *const KW_USAGE = "kw [--check] [--data DIR] PATH";

const char *const HELP =
    "usage: qvtool kw [--check] [--data DIR] PATH\n"
    "Reads the keyworded file PATH (a name relative to the data areas of DIR, the\n"
    "current directory by default, or to DIR itself) and writes it back in the\n"
    "game's own form to standard output; with --check it only reads it and prints\n"
    "\"ok\" or the first error with its line number.\n"
    "Keywords: the first word of every line, and the word after a comment's\n"
    "closing */, when it begins with an ASCII letter.\n"
    "Blocks: a keyword W opens a block when END_W or W_END is also a keyword of the\n"
    "file; that word closes it. Blocks nest at most 64 deep. Values are integers\n"
    "(32 bits), numbers (as the game's floats), quoted strings or words. Comments\n"
    "and lines that are not keyword lines are left out of the output. Exit status:\n"
    "0 done, 1 the file could not be read or has an error, 2 a wrong command line.\n";

// Standard output as a file that takes appended writes: what the writer
// flushes goes out at once, so no output is ever held whole.
class Standard_Output_File : public File {
 public:
  Standard_Output_File() : File(L"standard output", nullptr, false, true, false) {}

  // The count is kept in 64 bits but the interface returns 32, so a longer output reports
  // UINT32_MAX instead of wrapping round to a small number.
  uint32_t Get_Size() override { return static_cast<uint32_t>(std::min<uint64_t>(written, UINT32_MAX)); }
  bool Write(const void *const source, const uint32_t length, const uint32_t offset) override {
    // Any offset but the append mark fails before fwrite runs. A short write fails too and leaves
    // the count as it was.
    if (offset != FILE_OFFSET_APPEND || std::fwrite(source, 1, length, stdout) != length) {
      return false;
    }
    written += length;
    return true;
  }

 private:
  uint64_t written = 0;
};

// Compares ASCII ranges directly, so the locale has no say. An empty word gives false, because its
// first character is the terminator.
bool Starts_With_Letter(const char *const word) {
  return (word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z');
}

// The keywords of one file, in order of first appearance, and which of them
// close which.
class File_Vocabulary {
 public:
  // Reads plain tokens, since there is no keyword table yet. Openers are paired only after the
  // last line, because a closer usually stands after its opener. The parser is left at the end of
  // the file, so the caller must rewind it.
  void Collect(Text_File_Parser &parser) {
    while (parser.Next_Line()) {
      const std::string first = parser.Read_Token();
      Add_Word(first);
      // The reader also takes the word after a comment that the first word
      // opened as the line's keyword.
      bool afterClose = false;
      for (std::string word = first; !word.empty(); word = parser.Read_Token()) {
        if (afterClose) {
          Add_Word(word);
        }
        // With a four-letter word, the two-character closing mark and then SIZE, close is 4 and
        // the length 10; 4 + 2 is not 10, so the tail SIZE is added. Without the tail the length
        // is 6, and the next token is taken instead.
        const size_t close = word.rfind("*/");
        afterClose = close != std::string::npos && close + 2 == word.size();
        if (close != std::string::npos && !afterClose) {
          Add_Word(word.substr(close + 2));
        }
      }
    }
    // Ids that Next_Id stepped over have no text and are passed by.
    for (int32_t id = 1; id < nextId; ++id) {
      const char *const word = table.Get_Text(id);
      if (word == nullptr) {
        continue;
      }
      const int32_t closer = Closer_Of(word);
      if (closer != NO_KEYWORD) {
        closers[id] = closer;
        // One closer can serve two openers, hence the multimap: END_A_END closes A_END by the
        // prefix form and END_A by the suffix form.
        closing.insert({closer, id});
      }
    }
  }

  const Keyword_Table &Table() const { return table; }
  // NO_KEYWORD when id opens no block.
  int32_t Closer(const int32_t id) const {
    const auto found = closers.find(id);
    return found == closers.end() ? NO_KEYWORD : found->second;
  }
  bool Closes_A_Block(const int32_t id) const { return closing.count(id) != 0; }

 private:
  void Add_Word(const std::string &word) {
    if (Starts_With_Letter(word.c_str()) && table.Get_Id(word) == NO_KEYWORD) {
      table.Register(Next_Id(), word);
    }
  }
  int32_t Next_Id() {
    // Steps past both reserved values, so that a real keyword's id cannot be taken for a missing
    // keyword or for the end of a block.
    while (nextId == NO_KEYWORD || nextId == END_OF_BLOCK) {
      ++nextId;
    }
    return nextId++;
  }
  // The prefix form wins when the file holds both: with END_UNIT and UNIT_END present, UNIT is
  // closed by END_UNIT.
  int32_t Closer_Of(const std::string &word) const {
    const int32_t prefixed = table.Get_Id("END_" + word);
    return prefixed != NO_KEYWORD ? prefixed : table.Get_Id(word + "_END");
  }

  Keyword_Table table;
  int32_t nextId = 1;
  std::map<int32_t, int32_t> closers;
  std::multimap<int32_t, int32_t> closing;
};

// Kept for error messages only: the opener's keyword id and the line it stood on.
struct Open_Block {
  int32_t keyword;
  int32_t line;
};

// Reads the keyword lines of a file and, when given a writer, writes each
// back: its keyword, its values in their normal form, blocks indented.
class Keyword_File_Rewriter {
 public:
  // The parser and vocabulary are held by reference and must outlive this object. A null writer
  // turns Run into a pure check.
  Keyword_File_Rewriter(Text_File_Parser &parser, const File_Vocabulary &vocabulary, Text_File_Writer *writer)
      : parser(parser), vocabulary(vocabulary), writer(writer) {}

  // Empty when the whole file was read, else the first error.
  std::string Run() {
    while (parser.Next_Keyword()) {
      const std::string problem = Take_Line();
      if (!problem.empty()) {
        return Located(problem);
      }
    }
    // The loop ends at the end of the file and on a parser error alike, so OK is tested here. It
    // comes before the block test, so that a parser error is reported rather than the block it
    // left open.
    if (!parser.OK) {
      return parser.Get_Error();
    }
    if (!blocks.empty()) {
      return Located("the file ends inside the block '" + Word(blocks.back().keyword) + "' opened on line " +
                     std::to_string(blocks.back().line));
    }
    return {};
  }

 private:
  std::string Take_Line() {
    const int32_t keyword = parser.Get_Keyword();
    // The parser announces the closer of the innermost block by this special value, and End_Block
    // gives the real keyword to write. Unindenting before the copy puts the closer at the depth of
    // its opener.
    if (keyword == END_OF_BLOCK) {
      const int32_t closer = parser.End_Block();
      blocks.pop_back();
      Unindent();
      Copy_Line(closer);
      return {};
    }
    // A closer that arrives under its own id does not match the innermost block. With A and then B
    // open, END_A is reported as standing inside B, along with B's line.
    if (vocabulary.Closes_A_Block(keyword)) {
      if (blocks.empty()) {
        return "'" + Word(keyword) + "' closes no open block";
      }
      return "'" + Word(keyword) + "' inside the block '" + Word(blocks.back().keyword) + "' opened on line " +
             std::to_string(blocks.back().line);
    }
    // Copied before the block begins, so the opener stays at the outer depth and only the lines
    // after it are indented.
    Copy_Line(keyword);
    const int32_t closer = vocabulary.Closer(keyword);
    // A block nested too deep stops the parser, and Run reports its error.
    if (closer != NO_KEYWORD && parser.Begin_Block(closer)) {
      blocks.push_back({keyword, parser.Get_Line_Number()});
      Indent();
    }
    return {};
  }

  void Copy_Line(const int32_t keyword) {
    if (writer != nullptr) {
      writer->Write_Indent();
      writer->Write_Keyword(keyword, NO_LINE_END);
    }
    // The values are read even without a writer, so the check goes over the same text as the
    // writing pass.
    while (parser.Peek_Character() != '\0') {
      Copy_Value();
    }
    if (writer != nullptr) {
      writer->Write_Newline();
      writer->Flush();
    }
  }

  void Copy_Value() {
    // Quoted text skips the number tests below, so a quoted 12 keeps its quotes and does not
    // become an integer.
    if (parser.Peek_Character() == '"') {
      std::string text;
      parser.Read_Quoted_String(text, CONSUME);
      if (writer != nullptr) {
        writer->Write_Quoted_String(text, NO_LINE_END);
      }
      return;
    }
    const std::string word = parser.Read_Token();
    if (writer == nullptr) {
      return;
    }
    const char *const begin = word.data();
    const char *const end = begin + word.size();
    int32_t integer = 0;
    // The whole word must be used up: 12 is an integer, while 12.5 stops at the point and
    // 3000000000 exceeds 32 bits, so both go on to the next test. from_chars takes no leading
    // plus, so +5 stays a word.
    const std::from_chars_result asInteger = std::from_chars(begin, end, integer);
    if (asInteger.ec == std::errc() && asInteger.ptr == end) {
      writer->Write_Int(integer, NO_LINE_END);
      return;
    }
    double real = 0.0;
    const std::from_chars_result asReal = std::from_chars(begin, end, real);
    // from_chars also reads inf and nan as numbers; the isfinite test keeps them as words.
    if (asReal.ec == std::errc() && asReal.ptr == end && std::isfinite(real)) {
      writer->Write_Float(static_cast<float>(real), NO_LINE_END);
      return;
    }
    writer->Write_String(word, NO_LINE_END);
  }

  void Indent() {
    if (writer != nullptr) {
      writer->Indent();
    }
  }
  void Unindent() {
    if (writer != nullptr) {
      writer->Unindent();
    }
  }

  // The id must be in the table, since a string cannot be built from a null pointer.
  std::string Word(const int32_t keyword) const { return vocabulary.Table().Get_Text(keyword); }

  // Uses the parser's current line, so it has to be called before the parser moves on.
  std::string Located(const std::string &problem) const {
    std::wstring name;
    parser.Get_File_Name(name);
    return "'" + Wide_To_Utf8(name) + "'(" + std::to_string(parser.Get_Line_Number()) + ") : " + problem;
  }

  Text_File_Parser &parser;
  const File_Vocabulary &vocabulary;
  Text_File_Writer *const writer;
  std::vector<Open_Block> blocks;
};

struct Kw_Options {
  bool check = false;
  std::string dataFolder = ".";
  std::string path;
};

// The first word without a leading dash is the path. A second such word, an empty one, an unknown
// option or a --data with nothing after it makes the parse fail.
bool Kw_Parse_Options(const std::vector<std::string> &arguments, Kw_Options &options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--check") {
      options.check = true;
    } else if (arguments[i] == "--data" && i + 1 < arguments.size()) {
      options.dataFolder = arguments[++i];
    } else if (options.path.empty() && !arguments[i].empty() && arguments[i][0] != '-') {
      options.path = arguments[i];
    } else {
      return false;
    }
  }
  return !options.path.empty();
}

// Reads the file once more with the writer, after a pass without one has
// found no error, so that nothing is written for a file with an error.
int Write_Normal_Form(Text_File_Parser &parser, const File_Vocabulary &vocabulary) {
  parser.Rewind();
  // The writer takes over the new file's only reference.
  Text_File_Writer writer(new Standard_Output_File(), &vocabulary.Table());
  const std::string problem = Keyword_File_Rewriter(parser, vocabulary, &writer).Run();
  writer.Flush();
  if (!problem.empty()) {
    std::fprintf(stderr, "qvtool kw: %s\n", problem.c_str());
    return 1;
  }
  // Standard output has its own buffer, so a failed write may show only when that is flushed;
  // ferror also catches failures from before.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("qvtool kw: standard output cannot be written\n", stderr);
    return 1;
  }
  return 0;
}

int Run_Kw(const std::vector<std::string> &arguments) {
  Kw_Options options;
  if (!Kw_Parse_Options(arguments, options)) {
    std::fputs(HELP, stderr);
    return 2;
  }
  // The areas that exist are mounted; the folder itself answers names too,
  // so the tool also reads keyworded files outside any game data.
  Game_file_manager manager(Utf8_To_Wide(options.dataFolder));
  manager.Mount_Areas();
  const std::wstring name = Utf8_To_Wide(options.path);
  File *const file = manager.Open(name, true, true, false, false, false);
  if (file == nullptr) {
    std::fprintf(stderr, "qvtool kw: '%s' : file cannot be opened\n", options.path.c_str());
    return 1;
  }
  // The parser takes over the opened file's reference.
  Text_File_Parser parser(file, nullptr);
  File_Vocabulary vocabulary;
  vocabulary.Collect(parser);
  // Collect returns nothing, so the parser's stored error is the sign that the first pass failed.
  std::string problem = parser.Get_Error();
  if (problem.empty()) {
    parser.Rewind();
    parser.Add_Keyword_Table(&vocabulary.Table());
    problem = Keyword_File_Rewriter(parser, vocabulary, nullptr).Run();
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "qvtool kw: %s\n", problem.c_str());
    return 1;
  }
  if (options.check) {
    std::puts("ok");
    return 0;
  }
  return Write_Normal_Form(parser, vocabulary);
}

const Qvtool_Command_Registration kwRegistration("kw", KW_USAGE, Run_Kw);

}  // namespace
