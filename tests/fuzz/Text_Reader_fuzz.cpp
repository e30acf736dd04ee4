// Feeds arbitrary bytes to the keyworded text reader as a file and reads it
// every way a loader might: keyword lines with blocks, values of each kind in
// both modes, skips to keywords, raw block copies, rewinds and plain lines.
// Every value read must come back unchanged through the writer and reader.
//   mkdir -p /tmp/text-corpus
//   build-fuzz/tests/fuzz/fuzz_text_reader -max_total_time=60 /tmp/text-corpus tests/tools/kw
// (new inputs go to the first folder, so the seeds in tests/tools/kw stay as they are)
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "tests/core/Memory_File.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

enum Fuzz_Keyword : int32_t { VALUE = 1, BLOCK, END_BLOCK, SKIP, COPY, TEXT };

const Keyword_Table &Fuzz_Table() {
  static const Keyword_Table table = {{VALUE, "V"}, {BLOCK, "BLOCK"}, {END_BLOCK, "END_BLOCK"},
                                      {SKIP, "SKIP"}, {COPY, "COPY"},  {TEXT, "T"}};
  return table;
}

// What the reader made of one line, to be written and read back.
struct Line_Values {
  int32_t integer = 0;
  float real = 0.0f;
  std::string word;
  std::string quoted;
};

void Require(const bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

void Check_Round_Trip(const Line_Values &values) {
  Memory_File *const file = new Memory_File();
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Fuzz_Table());
    writer.Write_Keyword(TEXT, NO_LINE_END);
    writer.Write_Int(values.integer, NO_LINE_END);
    writer.Write_Float(values.real, NO_LINE_END);
    writer.Write_Quoted_String(values.quoted, NO_LINE_END);
    writer.Write_String(values.word.empty() ? "-" : values.word, LINE_END);
  }
  Text_File_Parser parser(file, &Fuzz_Table());
  Require(parser.Next_Keyword() && parser.Get_Keyword() == TEXT);
  Line_Values read;
  parser.Read_Int(read.integer, CONSUME);
  parser.Read_Float(read.real, CONSUME);
  parser.Read_Quoted_String(read.quoted, CONSUME);
  parser.Read_Word(read.word, CONSUME);
  Require(read.integer == values.integer);
  Require(std::isnan(values.real) ? std::isnan(read.real)
                                  : std::bit_cast<uint32_t>(read.real) == std::bit_cast<uint32_t>(values.real));
  Require(read.quoted == values.quoted);
  Require(read.word == (values.word.empty() ? "-" : values.word));
  Require(!parser.Next_Keyword());
}

void Read_Values(Text_File_Parser &parser) {
  Line_Values values;
  parser.Read_Int(values.integer, PEEK);
  bool flag = false;
  parser.Read_Bool(flag, PEEK);
  parser.Read_Float(values.real, PEEK);
  Vec3<float> vector = {};
  parser.Read_Vec3(vector, PEEK);
  parser.Read_Word(values.word, CONSUME);
  parser.Read_Quoted_String(values.quoted, PEEK);
  parser.Read_Quoted_String(values.quoted, CONSUME);
  std::wstring wide;
  parser.Read_Quoted_Wide_String(wide, CONSUME);
  parser.Read_Keyword(CONSUME);
  volatile size_t located = parser.Get_Located_Line().size();
  (void)located;
  Check_Round_Trip(values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(data, data + size)), &Fuzz_Table());
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case BLOCK:
        parser.Begin_Block(END_BLOCK);
        break;
      case END_OF_BLOCK:
        parser.End_Block();
        break;
      case SKIP:
        parser.Skip_To_Block_End();
        break;
      case COPY: {
        std::string bytes;
        parser.Copy_Block_Bytes(END_BLOCK, bytes);
        Require(bytes.size() <= size);
        break;
      }
      default:
        Read_Values(parser);
        break;
    }
  }
  parser.Rewind();
  while (parser.Next_Line()) {
    for (const char *token = parser.Read_Token(); *token != '\0'; token = parser.Read_Token()) {
    }
  }
  return 0;
}
