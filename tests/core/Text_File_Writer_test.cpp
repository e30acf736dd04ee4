/*
 * Checks the text Text_File_Writer produces, both byte for byte and by reading it back with
 * Text_File_Parser. Written runs a test's calls on a writer over a Memory_File and returns the
 * bytes once the writer is gone, since output is buffered until a flush or the writer's
 * destruction. Values and keywords are followed by a blank, and the line-end argument decides what
 * comes after it. Floats have a text form of their own, which must read back to the same bits.
 */
#include "core/Text_File_Writer.h"

#include "core/Keyword_Table.h"
#include "core/Lcg_Random.h"
#include "core/Text_File_Float_Format.h"
#include "core/Text_File_Parser.h"
#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace text_file_writer_test {

namespace {

enum Test_Keyword : int32_t { NAME = 1, VALUES = 2, BLOCK = 3, END_BLOCK = 4, POINT = 5, LIST = 6 };

const Keyword_Table &Test_Table() {
  static const Keyword_Table table = {{NAME, "NAME"},           {VALUES, "VALUES"}, {BLOCK, "BLOCK"},
                                      {END_BLOCK, "END_BLOCK"}, {POINT, "POINT"},   {LIST, "LIST"}};
  return table;
}

// What a writer leaves in a file once it is deleted.
std::string Written(const std::function<void(Text_File_Writer &)> &write) {
  Memory_File *const file = new Memory_File();
  // A second reference keeps the file alive: the writer gives up its own when it is destroyed, and
  // the bytes are read after that. Release below drops this one.
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Test_Table());
    write(writer);
  }
  const std::string text(file->bytes.begin(), file->bytes.end());
  file->Release();
  return text;
}

std::unique_ptr<Text_File_Parser> Parse(const std::string &text) {
  return std::make_unique<Text_File_Parser>(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                                            &Test_Table());
}

// The digits are those of the float itself: 0.05f is 0.0500000007450580...,
// so only values the float type holds exactly come out short.
TEST(Text_File_Writer, Floats_Take_Twelve_Significant_Digits) {
  struct Case {
    float value;
    const char *text;
  };
  // Zero and magnitudes from 0.1 up to what fits in twelve digits are written plainly, with
  // trailing zeros dropped and the point kept, as in 3.; other finite values take an exponent of
  // three digits. So 0.05f has one, while 1e12f, stored as 999999995904, still fits plainly. 0.1f
  // rounds to 0.100000001490 and loses its last zero.
  const Case cases[] = {
      {2.5f, "2.5"},
      {3.0f, "3."},
      {0.00001f, "9.99999974738e-006"},
      {0.0f, "0."},
      {-1.0f, "-1."},
      {0.5f, "0.5"},
      {0.05f, "5.00000007451e-002"},
      {0.03125f, "3.125e-002"},
      {0.125f, "0.125"},
      {1.28e12f, "1.28e+012"},
      {1.5e13f, "1.50000002662e+013"},
      {0.1f, "0.10000000149"},
      {-0.001953125f, "-1.953125e-003"},
      {1e12f, "999999995904."},
      {100.25f, "100.25"},
      {3.40282347e38f, "3.40282346639e+038"},
      {1.4e-45f, "1.40129846432e-045"},
      {HUGE_VALF, "inf"},
      {-HUGE_VALF, "-inf"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Format_Text_File_Float(c.value), c.text) << c.value;
  }
  // 2 to the power -17 is 7.62939453125e-006, exactly twelve digits, so nothing is rounded away.
  EXPECT_EQ(Format_Text_File_Float(0x1p-17f), "7.62939453125e-006");
  EXPECT_EQ(Written([](Text_File_Writer &writer) { writer.Write_Float(2.5f, NO_LINE_END); }), "2.5 ");
  EXPECT_EQ(Written([](Text_File_Writer &writer) { writer.Write_Float(3.0f, NO_LINE_END); }), "3. ");
}

TEST(Text_File_Writer, Floats_Are_Written_With_A_Point_Under_Any_Process_Locale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  }
  const std::string small = Format_Text_File_Float(2.5f);
  const std::string large = Format_Text_File_Float(1.28e12f);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(small, "2.5");
  EXPECT_EQ(large, "1.28e+012");
}

TEST(Text_File_Writer, Lines_Indentation_And_Line_Ends) {
  EXPECT_EQ(Written([](Text_File_Writer &writer) {
              writer.Indent();
              writer.Write_Indent();
              writer.Write_Keyword(NAME, NO_LINE_END);
              writer.Write_Int(7, LINE_END);
            }),
            "    NAME 7 \n");
  EXPECT_EQ(Written([](Text_File_Writer &writer) {
              writer.Write_Keyword(NAME, BLANK_LINE_END);
              // The line end 9 adds no break, so the string lands on the same line behind the
              // blank.
              writer.Write_Keyword(VALUES, 9);
              writer.Write_Quoted_String("", LINE_END);
              // There is no level to leave here and the depth stays at 0. Were it to drop to -1,
              // the two Indent calls and one Unindent would end at 0, and NAME would lack its four
              // blanks.
              writer.Unindent();
              writer.Write_Indented_Keywords(BLOCK, END_BLOCK, LINE_END);
              writer.Indent();
              writer.Indent();
              writer.Unindent();
              writer.Write_Keyword_Quoted(NAME, "a b", LINE_END);
              writer.Write_Text("word", NO_LINE_END);
              writer.Write_String("other", LINE_END);
              writer.Write_Vec3({1.0f, -2.0f, 0.5f}, LINE_END);
              writer.Write_Line_End(BLANK_LINE_END);
              writer.Write_Newline();
            }),
            "NAME \n\nVALUES \"\" \nBLOCK END_BLOCK \n    NAME \"a b\" \nword other \n1. -2. 0.5 \n\n\n\n");
}

TEST(Text_File_Writer, Flush_Appends_What_Is_Buffered_So_Far) {
  Memory_File *const file = new Memory_File();
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Test_Table());
    writer.Write_Keyword(NAME, LINE_END);
    EXPECT_TRUE(file->bytes.empty());
    writer.Flush();
    EXPECT_EQ(std::string(file->bytes.begin(), file->bytes.end()), "NAME \n");
    // Nothing is waiting here, so the second flush must not write NAME again.
    writer.Flush();
    writer.Write_Int(3, LINE_END);
    writer.Flush();
    EXPECT_EQ(std::string(file->bytes.begin(), file->bytes.end()), "NAME \n3 \n");
    writer.Write_Keyword(VALUES, LINE_END);
  }
  EXPECT_EQ(std::string(file->bytes.begin(), file->bytes.end()), "NAME \n3 \nVALUES \n");
  file->Release();
}

TEST(Text_File_Writer, Integer_Lists_Are_Written_In_Lines_Of_Fifty) {
  std::vector<int32_t> values(120);
  for (size_t i = 0; i < values.size(); ++i) {
    values[i] = static_cast<int32_t>(i) - 60;
  }
  const std::string text = Written([&](Text_File_Writer &writer) {
    // An empty list writes no line at all, as the text has to start with the line of the second
    // call.
    writer.Write_Int_List(LIST, {}, nullptr);
    writer.Indent();
    writer.Write_Int_List(LIST, values, "ids");
  });
  auto parser = Parse(text);
  std::vector<int32_t> read;
  std::vector<int32_t> counts;
  while (parser->Next_Keyword()) {
    ASSERT_EQ(parser->Get_Keyword(), LIST);
    std::string name;
    parser->Read_Quoted_String(name, CONSUME);
    EXPECT_EQ(name, "ids");
    int32_t count = 0;
    parser->Read_Int(count, CONSUME);
    counts.push_back(count);
    for (int32_t i = 0; i < count; ++i) {
      int32_t value = 0;
      parser->Read_Int(value, CONSUME);
      read.push_back(value);
    }
    EXPECT_EQ(std::string(parser->Read_Token()), "");
  }
  // Each line repeats the keyword and the name and carries its own count, so a reader treats the
  // lines alike: 120 values make 50 + 50 + 20.
  EXPECT_EQ(counts, (std::vector<int32_t>{50, 50, 20}));
  EXPECT_EQ(read, values);
  EXPECT_EQ(text.substr(0, 25), "    LIST \"ids\" 50 -60 -59");
}

TEST(Text_File_Writer, Quoted_Strings_Cannot_Break_Out_Of_Their_Line) {
  // The length 22 takes in the zero byte, where a plain C string would end.
  const std::string name = std::string("say \"hi\"\r\nLIST 1 2\0end", 22);
  const std::string text = Written([&](Text_File_Writer &writer) {
    writer.Write_Keyword_Quoted(NAME, name, LINE_END);
    writer.Write_Keyword(VALUES, LINE_END);
  });
  // Double quotes become single ones, and the line breaks and the zero byte become a blank each,
  // so the two breaks leave two blanks before LIST. A raw break would start a LIST line of its own
  // for the reader.
  EXPECT_EQ(text, "NAME \"say 'hi'  LIST 1 2 end\" \nVALUES \n");
  auto parser = Parse(text);
  ASSERT_TRUE(parser->Next_Keyword());
  std::string read;
  parser->Read_Quoted_String(read, CONSUME);
  EXPECT_EQ(read, "say 'hi'  LIST 1 2 end");
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Keyword(), VALUES);
  EXPECT_FALSE(parser->Next_Keyword());
}

// Everything the writer produces reads back to the same values: integers of
// every size, floats across their whole range (every exponent, denormals
// and signs), words, strings, vectors and nested blocks.
TEST(Text_File_Writer, Everything_Written_Reads_Back_The_Same) {
  Lcg_Random random(12345);
  // 0.099999994f and 9.99999e11f lie just below 0.1 and 1e12, near the places where the form of
  // the text changes; 1e-45f is the smallest denormal.
  std::vector<float> floats = {0.0f, -0.0f, 1.0f, 0.1f, 1e-45f, 3.4028235e38f, 1e12f, 9.99999e11f, 0.099999994f};
  std::vector<int32_t> ints = {0, 1, -1, INT32_MAX, INT32_MIN};
  for (int i = 0; i < 4000; ++i) {
    const uint32_t bits = (random.Next() << 16) ^ random.Next();
    const float value = std::bit_cast<float>(bits);
    // Random bits can also form an infinity or a NaN; those are left out of the floats, but the
    // bits still go in as an integer.
    if (std::isfinite(value)) {
      floats.push_back(value);
    }
    ints.push_back(static_cast<int32_t>(bits));
  }
  const std::string text = Written([&](Text_File_Writer &writer) {
    writer.Write_Keyword(BLOCK, LINE_END);
    writer.Indent();
    for (const float value : floats) {
      writer.Write_Indent();
      writer.Write_Keyword(POINT, NO_LINE_END);
      writer.Write_Vec2({value, -value}, NO_LINE_END);
      writer.Write_Float(value, LINE_END);
    }
    writer.Write_Int_List(LIST, ints, nullptr);
    writer.Write_Keyword_Quoted(NAME, "a 'name' with blanks", NO_LINE_END);
    writer.Write_String("word", LINE_END);
    writer.Unindent();
    writer.Write_Keyword(END_BLOCK, LINE_END);
  });

  auto parser = Parse(text);
  ASSERT_TRUE(parser->Next_Keyword());
  ASSERT_EQ(parser->Get_Keyword(), BLOCK);
  // Begin_Block must come before the loop, or the END_BLOCK line would be reported under its own
  // keyword and the loop would run to the end of the file.
  parser->Begin_Block(END_BLOCK);
  std::vector<float> readFloats;
  std::vector<int32_t> readInts;
  std::string name;
  std::string word;
  while (parser->Next_Keyword() && parser->Get_Keyword() != END_OF_BLOCK) {
    if (parser->Get_Keyword() == POINT) {
      Vec2<float> pair = {};
      float single = 0.0f;
      parser->Read_Vec2(pair, CONSUME);
      parser->Read_Float(single, CONSUME);
      EXPECT_EQ(std::bit_cast<uint32_t>(pair.x), std::bit_cast<uint32_t>(single));
      EXPECT_EQ(std::bit_cast<uint32_t>(pair.y), std::bit_cast<uint32_t>(-single));
      readFloats.push_back(single);
    } else if (parser->Get_Keyword() == LIST) {
      int32_t count = 0;
      parser->Read_Int(count, CONSUME);
      for (int32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        parser->Read_Int(value, CONSUME);
        readInts.push_back(value);
      }
    } else if (parser->Get_Keyword() == NAME) {
      parser->Read_Quoted_String(name, CONSUME);
      parser->Read_Word(word, CONSUME);
    }
  }
  EXPECT_EQ(parser->Get_Keyword(), END_OF_BLOCK);
  ASSERT_EQ(readFloats.size(), floats.size());
  // Compared as bits, because == holds 0.0 and -0.0 equal. Twelve digits are enough for this, as
  // nine already identify a float.
  for (size_t i = 0; i < floats.size(); ++i) {
    EXPECT_EQ(std::bit_cast<uint32_t>(readFloats[i]), std::bit_cast<uint32_t>(floats[i])) << floats[i];
  }
  EXPECT_EQ(readInts, ints);
  EXPECT_EQ(name, "a 'name' with blanks");
  EXPECT_EQ(word, "word");
}

TEST(Text_File_Writer, A_Writer_Without_A_File_Is_Invalid_And_Writes_Nothing) {
  Text_File_Writer writer(static_cast<File *>(nullptr), &Test_Table());
  // OK is the sign of the missing file; the calls after it, and the destructor at the end of the
  // test, still have to get by without one.
  EXPECT_FALSE(writer.OK);
  writer.Write_Keyword(NAME, LINE_END);
  writer.Write_Int_List(LIST, {1, 2}, nullptr);
}

}  // namespace

}  // namespace text_file_writer_test
