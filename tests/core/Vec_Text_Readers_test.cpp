/*
 * Checks how vectors are read from the words of a keyword line, and where the parser stands
 * afterwards. Vector_Line builds a one-line file in memory and moves the parser past its keyword;
 * the test then reads a vector and asks Rest for the next word. Vec3 and Vec2 treat missing
 * numbers differently: the first fails, the second fills in zeros.
 */
#include "core/Vec_Text_Readers.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vec_text_readers_test {

namespace {

// The parser is given the table's address, so the table is static and outlives each parser.
const Keyword_Table &Test_Table() {
  static const Keyword_Table table = {{1, "AT"}};
  return table;
}

// A parser standing on a keyword line "AT" followed by the values given.
class Vector_Line {
 public:
  explicit Vector_Line(const std::string &values) : text("AT " + values + "\n"), parser(Open(text), &Test_Table()) {
    EXPECT_TRUE(parser.Next_Keyword());
  }

  // Consumes the next word; an empty string means the line had nothing left.
  std::string Rest() {
    std::string word;
    parser.Read_Word(word, CONSUME);
    return word;
  }

  // Must be declared before parser: members are initialised in this order, and the parser's
  // initialiser reads text.
  const std::string text;
  Text_File_Parser parser;

 private:
  static File *Open(const std::string &text) { return new Memory_File(std::vector<uint8_t>(text.begin(), text.end())); }
};

// No row contains -9, so a component that still holds it was not written.
const Vec3<float> UNTOUCHED3 = {-9.0f, -9.0f, -9.0f};
const Vec2<float> UNTOUCHED2 = {-9.0f, -9.0f};

TEST(Vec_Text_Readers, Vec3_Needs_Three_Numbers_And_Stops_At_The_First_Missing) {
  struct Case {
    const char *values;
    bool read;
    Vec3<float> result;
    const char *rest;
  };
  // A failed read keeps the numbers it had already stored: "1 2" returns false with x and y set
  // and z untouched.
  const Case cases[] = {
      {"1.5 -2 3e2 tail", true, {1.5f, -2.0f, 300.0f}, "tail"},
      {"\t1 2 3", true, {1.0f, 2.0f, 3.0f}, ""},
      // A word that is no number reads as 0, as every number of the files.
      {"4 x 6", true, {4.0f, 0.0f, 6.0f}, ""},
      {"1 2", false, {1.0f, 2.0f, -9.0f}, ""},
      {"7", false, {7.0f, -9.0f, -9.0f}, ""},
      {"", false, UNTOUCHED3, ""},
  };
  for (const Case &c : cases) {
    Vector_Line line(c.values);
    Vec3<float> v = UNTOUCHED3;
    EXPECT_EQ(Read_Vec3_Text(v, line.parser), c.read) << c.values;
    EXPECT_EQ(v, c.result) << c.values;
    EXPECT_EQ(line.Rest(), c.rest) << c.values;
  }
}

TEST(Vec_Text_Readers, Vec2_Reads_A_Missing_Number_As_Zero) {
  struct Case {
    const char *values;
    Vec2<float> result;
    const char *rest;
  };
  const Case cases[] = {
      {"0.25 -8 tail", {0.25f, -8.0f}, "tail"},
      {"5", {5.0f, 0.0f}, ""},
      {"", {0.0f, 0.0f}, ""},
  };
  for (const Case &c : cases) {
    Vector_Line line(c.values);
    Vec2<float> v = UNTOUCHED2;
    EXPECT_TRUE(Read_Vec2_Text(v, line.parser)) << c.values;
    EXPECT_EQ(v, c.result) << c.values;
    EXPECT_EQ(line.Rest(), c.rest) << c.values;
  }
}

TEST(Vec_Text_Readers, A_Parser_Without_A_File_Reads_No_Vector) {
  // With no file open even the Vec2 reader must fail, although it accepts an empty line.
  Text_File_Parser parser(std::wstring(L"no such file.txt"), &Test_Table(), false);
  ASSERT_FALSE(parser.OK);
  Vec3<float> v3 = UNTOUCHED3;
  Vec2<float> v2 = UNTOUCHED2;
  EXPECT_FALSE(Read_Vec3_Text(v3, parser));
  EXPECT_FALSE(Read_Vec2_Text(v2, parser));
}

}  // namespace

}  // namespace vec_text_readers_test
