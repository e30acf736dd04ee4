/*
 * Drives Text_File_Parser over small texts held in memory and checks what it reports line by line.
 * Parse puts a text into a Memory_File and gives the parser one keyword table; a test then moves
 * to a line with Next_Keyword, Next_Line or a skip, and takes that line's words from left to right
 * with the Read methods. PEEK leaves the reading position where it is and CONSUME moves it on, so
 * the order of the reads matters. Errors show through OK and Get_Error, and once one is set the
 * checks here expect further reading to fail.
 */
#include "core/Text_File_Parser.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser_Callback.h"
#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace text_file_parser_test {

namespace {

enum Test_Keyword : int32_t { ALPHA = 1, BETA = 2, BLOCK = 3, END_BLOCK = 4, INNER = 5, END_INNER = 6 };

const Keyword_Table &Test_Table() {
  static const Keyword_Table table = {{ALPHA, "ALPHA"}, {BETA, "BETA"},   {BLOCK, "BLOCK"},
                                      {END_BLOCK, "END_BLOCK"}, {INNER, "INNER"}, {END_INNER, "END_INNER"}};
  return table;
}

std::unique_ptr<Text_File_Parser> Parse(const std::string &text) {
  return std::make_unique<Text_File_Parser>(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                                            &Test_Table());
}

std::string Word(Text_File_Parser &parser, const int32_t mode = CONSUME) {
  std::string word;
  parser.Read_Word(word, mode);
  return word;
}

int32_t Int(Text_File_Parser &parser, const int32_t mode = CONSUME) {
  // Starts at -1 so that a 0 in a test's expectation shows Read_Int stored it, as it does when the
  // line has no word left.
  int32_t value = -1;
  parser.Read_Int(value, mode);
  return value;
}

TEST(Text_File_Parser, Values_Are_Consumed_Once_And_Peeked_As_Often_As_Asked) {
  auto parser = Parse("ALPHA 5\nBETA 8 9\n");
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Keyword(), ALPHA);
  EXPECT_EQ(Int(*parser), 5);
  EXPECT_EQ(Int(*parser), 0);
  EXPECT_EQ(Int(*parser), 0);

  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Keyword(), BETA);
  EXPECT_EQ(Int(*parser, PEEK), 8);
  EXPECT_EQ(Int(*parser, PEEK), 8);
  EXPECT_EQ(Int(*parser, CONSUME), 8);
  EXPECT_EQ(Int(*parser, CONSUME), 9);
  EXPECT_FALSE(parser->Next_Keyword());
  EXPECT_TRUE(parser->OK);
}

// A count is held when its entries, and the words that must follow them,
// stand on the rest of the line; words peeked at and blanks of any kind
// count as on the line.
TEST(Text_File_Parser, A_Count_Is_Held_Only_By_The_Words_Left_On_Its_Line) {
  struct Case {
    const char *line;
    int32_t count;
    size_t wordsEach;
    size_t wordsAfter;
    bool held;
  };
  // An entry takes wordsEach words, so the line has to hold count * wordsEach + wordsAfter. With
  // five words, 2 entries of 2 and 1 word after need 2 * 2 + 1 = 5 and fit; with four words they
  // do not. A negative count is refused, and so is 2147483647 against a single word.
  const Case cases[] = {
      {"ALPHA 1 2 3\n", 3, 1, 0, true},        {"ALPHA 1 2 3\n", 4, 1, 0, false},
      {"ALPHA 1 2 3 4\n", 2, 2, 0, true},      {"ALPHA 1 2 3 4 5\n", 3, 2, 0, false},
      {"ALPHA 1 2 3 4 5\n", 2, 2, 1, true},    {"ALPHA 1 2 3 4\n", 2, 2, 1, false},
      {"ALPHA\t1 \t 2\r\n", 2, 1, 0, true},   {"ALPHA\n", 0, 1, 0, true},
      {"ALPHA\n", -1, 1, 0, false},            {"ALPHA 1\n", 2147483647, 1, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    auto parser = Parse(c.line);
    ASSERT_TRUE(parser->Next_Keyword());
    std::string why;
    EXPECT_EQ(parser->Holds_Entries("ALPHA", c.count, c.wordsEach, "ids", why, c.wordsAfter), c.held);
    EXPECT_EQ(why.empty(), c.held) << why;
  }
  auto parser = Parse("ALPHA 7 1 2\n");
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(Int(*parser, PEEK), 7);
  EXPECT_EQ(parser->Words_Left(), 3u);
  // Consuming the count takes it off the line: 3 words were left with the 7 still peeked, now 2
  // are, and the message compares 7 with those 2.
  const int32_t count = Int(*parser);
  std::string why;
  EXPECT_FALSE(parser->Holds_Entries("ALPHA", count, 1, "ids", why));
  EXPECT_EQ(why, "the ALPHA line counts 7 ids and holds 2");
  EXPECT_EQ(parser->Words_Left(), 2u);
}

TEST(Text_File_Parser, Numbers_Follow_The_Atoi_And_Atof_Rules) {
  struct Case {
    const char *word;
    int32_t integer;
    float real;
  };
  // Reading stops at the first character that does not fit, so 1e3 is the integer 1 but the float
  // 1000, and 0x10 is the integer 0 but the float 16. Integers too large are held at the 32-bit
  // limits instead of wrapping. A word with no number at its start reads as 0.
  const Case cases[] = {
      {"12abc", 12, 12.0f},
      {"-7", -7, -7.0f},
      {"+3", 3, 3.0f},
      {"abc", 0, 0.0f},
      {"1.5", 1, 1.5f},
      {"-.25", 0, -0.25f},
      {"1e3", 1, 1000.0f},
      {"99999999999", INT32_MAX, 99999999999.0f},
      {"-99999999999", INT32_MIN, -99999999999.0f},
      {"+.5", 0, 0.5f},
      {"2.5e", 2, 2.5f},
      {".", 0, 0.0f},
      {"+-5", 0, 0.0f},
      {"0x10", 0, 16.0f},
      {"-0X1A", 0, -26.0f},
      {"inf", 0, INFINITY},
      {"1e-400", 1, 0.0f},
  };
  for (const Case &c : cases) {
    auto parser = Parse(std::string("ALPHA ") + c.word + "\n");
    ASSERT_TRUE(parser->Next_Keyword());
    // The first two reads peek so that the same word is read three ways; the bool follows the
    // integer reading, which makes -.25 false although its float is not zero.
    EXPECT_EQ(Int(*parser, PEEK), c.integer) << c.word;
    float real = -1.0f;
    EXPECT_TRUE(parser->Read_Float(real, PEEK));
    EXPECT_EQ(real, c.real) << c.word;
    bool flag = false;
    parser->Read_Bool(flag, CONSUME);
    EXPECT_EQ(flag, c.integer != 0) << c.word;
  }

  // Beyond the float range a float reads as an infinity.
  auto parser = Parse("ALPHA 1e99 1 1.0 0.1\n");
  ASSERT_TRUE(parser->Next_Keyword());
  float huge = 0.0f;
  parser->Read_Float(huge, CONSUME);
  EXPECT_TRUE(std::isinf(huge));
  // Expected floats compare the word as a double with the float widened.
  EXPECT_TRUE(parser->Read_Expected_Float(1.0f, CONSUME));
  EXPECT_TRUE(parser->Read_Expected_Float(1.0f, CONSUME));
  // The word 0.1 becomes the double nearest 0.1, while 0.1f widened is about 0.10000000149, so
  // they differ; 1.0 is exact in both types and matches.
  EXPECT_FALSE(parser->Read_Expected_Float(0.1f, CONSUME));
}

TEST(Text_File_Parser, Floats_Read_With_A_Point_Under_Any_Process_Locale) {
  // Copied into a string, because a later setlocale call may overwrite the text the returned
  // pointer refers to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  }
  auto parser = Parse("ALPHA 2.5\n");
  float value = 0.0f;
  const bool found = parser->Next_Keyword();
  parser->Read_Float(value, CONSUME);
  // The locale belongs to the whole process, so it is put back before the ASSERT, which would
  // leave the test early. Under de_DE the decimal sign is a comma, and a parse that followed the
  // locale would stop at the point and give 2.
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_TRUE(found);
  EXPECT_EQ(value, 2.5f);
}

// Each file's keyword lines as "KEYWORD:first value" strings.
std::vector<std::string> Keyword_Lines(const std::string &text) {
  auto parser = Parse(text);
  std::vector<std::string> lines;
  while (parser->Next_Keyword()) {
    lines.push_back(std::string(parser->Get_Keyword_Text(parser->Get_Keyword())) + ":" + Word(*parser));
  }
  return lines;
}

TEST(Text_File_Parser, Comments_And_Unknown_Lines_Are_Passed_Over) {
  struct Case {
    const char *text;
    std::vector<std::string> lines;
  };
  // A keyword counts when it is the first word of a line, in the same case and set off by blanks:
  // ALPHA/ and /ALPHA are other words, and 1 ALPHA starts with something else. A comment that
  // opens a line is skipped up to the word that closes it, and reading resumes behind it on the
  // same line. A last line without a break is still read.
  const Case cases[] = {
      {"  /* note */ ALPHA 3\n", {"ALPHA:3"}},
      {"/* opened\nBETA 1\nstill */ ALPHA 2\nBETA 4\n", {"ALPHA:2", "BETA:4"}},
      // The "*/" inside the opening word does not close the comment.
      {"/**/ BETA 1\nALPHA 9\nclosed */ ALPHA 4\n", {"ALPHA:4"}},
      {"// ALPHA 1\n/ALPHA 5\nALPHA 2\n", {"ALPHA:2"}},
      {"alpha 1\nAlpha 2\nALPHA 3\n", {"ALPHA:3"}},
      {"ALPHA/ 1\nBETA 2\n", {"BETA:2"}},
      {"1 ALPHA\n\"ALPHA\"\n\n\t\nBETA\t6\n", {"BETA:6"}},
      {"/* never closed\nALPHA 1\n", {}},
      {"", {}},
      {"ALPHA 7", {"ALPHA:7"}},
      {"\r\nALPHA 8\r\nBETA\r\n", {"ALPHA:8", "BETA:"}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Keyword_Lines(c.text), c.lines) << c.text;
  }
}

TEST(Text_File_Parser, Text_After_The_Values_Reads_As_Words) {
  auto parser = Parse("ALPHA 1 /* a comment */\n");
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(Int(*parser), 1);
  const std::vector<std::string> expected = {"/*", "a", "comment", "*/", "", ""};
  for (const std::string &word : expected) {
    EXPECT_EQ(Word(*parser), word);
  }
}

TEST(Text_File_Parser, Quoted_Strings) {
  auto parser = Parse("ALPHA \"a b\" 5 \"open ended\r\nBETA none\n");
  ASSERT_TRUE(parser->Next_Keyword());
  std::string text;
  EXPECT_TRUE(parser->Read_Quoted_String(text, PEEK));
  EXPECT_EQ(text, "a b");
  EXPECT_EQ(parser->Peek_Character(), '"');
  parser->Read_Quoted_String(text, CONSUME);
  EXPECT_EQ(text, "a b");
  EXPECT_EQ(Int(*parser), 5);
  parser->Read_Quoted_String(text, CONSUME);
  EXPECT_EQ(text, "open ended");
  EXPECT_EQ(parser->Peek_Character(), '\0');

  ASSERT_TRUE(parser->Next_Keyword());
  std::wstring wide = L"x";
  parser->Read_Quoted_Wide_String(wide, CONSUME);
  // No quote on the line gives an empty string, replacing the x, and the search uses up the line:
  // the word none is gone for the read that follows.
  EXPECT_EQ(wide, L"");
  EXPECT_EQ(Word(*parser), "");
}

TEST(Text_File_Parser, Vectors_And_Spatial_Objects) {
  struct Spatial {
    Vec3<float> position = {};
    float direction[2] = {};
    void Set_Position(const Vec3<float> &value, bool) { position = value; }
    void Set_Direction(const float *value) {
      direction[0] = value[0];
      direction[1] = value[1];
    }
  };
  auto parser = Parse("ALPHA 1 2 3 0.5 -0.5 9\n");
  ASSERT_TRUE(parser->Next_Keyword());
  Vec3<float> three = {};
  parser->Read_Vec3(three, PEEK);
  EXPECT_EQ(three, (Vec3<float>{1, 2, 3}));
  Vec2<float> two = {};
  parser->Read_Vec2(two, PEEK);
  EXPECT_EQ(two, (Vec2<float>{1, 2}));
  Spatial object;
  // Takes five words, three for the position and two for the direction. The vector reads before it
  // peeked, so it starts at 1 again, and the 9 is left over.
  EXPECT_TRUE(parser->Read_Spatial(object, CONSUME));
  EXPECT_EQ(object.position, (Vec3<float>{1, 2, 3}));
  EXPECT_EQ(object.direction[0], 0.5f);
  EXPECT_EQ(object.direction[1], -0.5f);
  EXPECT_EQ(Int(*parser), 9);
}

// The block-reading convention every reader of the game follows: true at the
// block's end, false when the file ends inside the block.
bool Read_Block(Text_File_Parser &parser, const int32_t closingKeyword, std::vector<std::string> &seen) {
  // Begin_Block makes Next_Keyword report closingKeyword as END_OF_BLOCK; End_Block undoes it for
  // the innermost block, so a block that reaches its end needs one End_Block before the outer
  // block goes on.
  parser.Begin_Block(closingKeyword);
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return true;
      case INNER:
        seen.push_back("INNER");
        if (!Read_Block(parser, END_INNER, seen)) {
          return false;
        }
        seen.push_back("/INNER");
        break;
      default:
        seen.push_back(parser.Get_Keyword_Text(parser.Get_Keyword()));
        break;
    }
  }
  return false;
}

TEST(Text_File_Parser, Nested_Blocks_Report_Their_Own_Closing_Keyword_As_End_Of_Block) {
  auto parser = Parse(
      "BLOCK\n"
      "    ALPHA 1\n"
      "    INNER\n"
      "        END_BLOCK\n"
      "    END_INNER\n"
      "END_BLOCK\n"
      "BETA\n");
  ASSERT_TRUE(parser->Next_Keyword());
  parser->Begin_Block(END_BLOCK);
  ASSERT_TRUE(parser->Next_Keyword());
  ASSERT_TRUE(parser->Next_Keyword());
  parser->Begin_Block(END_INNER);
  // The outer block's closing word inside the inner block is itself.
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Keyword(), END_BLOCK);
  EXPECT_TRUE(parser->Is_Keyword(END_BLOCK));
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Keyword(), END_OF_BLOCK);
  EXPECT_TRUE(parser->Is_Keyword(END_OF_BLOCK));
  EXPECT_FALSE(parser->Is_Keyword(END_INNER));
  // End_Block gives back the closing keyword of the block it leaves, and from here END_BLOCK is
  // the one reported as END_OF_BLOCK. With no block open it gives NO_KEYWORD.
  EXPECT_EQ(parser->End_Block(), END_INNER);
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Keyword(), END_OF_BLOCK);
  EXPECT_EQ(parser->End_Block(), END_BLOCK);
  EXPECT_EQ(parser->End_Block(), NO_KEYWORD);
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Keyword(), BETA);

  std::vector<std::string> seen;
  auto complete = Parse("ALPHA\nINNER\nBETA\nEND_INNER\nEND_BLOCK\nALPHA\n");
  EXPECT_TRUE(Read_Block(*complete, END_BLOCK, seen));
  EXPECT_EQ(seen, (std::vector<std::string>{"ALPHA", "INNER", "BETA", "/INNER"}));

  // A block left open at the end of the file fails its reader.
  seen.clear();
  auto open = Parse("ALPHA\nINNER\nBETA\nEND_INNER\n");
  EXPECT_FALSE(Read_Block(*open, END_BLOCK, seen));
  EXPECT_EQ(seen, (std::vector<std::string>{"ALPHA", "INNER", "BETA", "/INNER"}));
}

// Reads a block of BLOCK ... END_BLOCK lines and the blocks nested in it.
bool Read_Nested_Blocks(Text_File_Parser &parser) {
  // Begin_Block refuses a block past the depth limit. The BLOCK line has already been read by
  // then, so the false returned here climbs through the callers and the error names that line.
  if (!parser.Begin_Block(END_BLOCK)) {
    return false;
  }
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    if (parser.Get_Keyword() == BLOCK && !Read_Nested_Blocks(parser)) {
      return false;
    }
  }
  return false;
}

TEST(Text_File_Parser, Blocks_Nested_Past_The_Limit_Stop_The_Reading_On_The_Opening_Line) {
  constexpr size_t MAX = Text_File_Parser::MAX_BLOCK_DEPTH;
  for (const size_t depth : {MAX, MAX + 1}) {
    std::string text;
    for (size_t level = 0; level < depth; ++level) {
      text += "BLOCK\n";
    }
    for (size_t level = 0; level < depth; ++level) {
      text += "END_BLOCK\n";
    }
    auto parser = Parse(text + "ALPHA 1\n");
    ASSERT_TRUE(parser->Next_Keyword());
    const bool within = depth <= MAX;
    EXPECT_EQ(Read_Nested_Blocks(*parser), within) << depth;
    EXPECT_EQ(parser->OK, within) << depth;
    EXPECT_EQ(parser->Get_Block_Depth(), within ? 0 : static_cast<int32_t>(MAX)) << depth;
    EXPECT_EQ(parser->Get_Error(), within ? "" : "'memory'(65) : blocks nested deeper than 64") << depth;
    // Past the limit nothing more is read.
    EXPECT_EQ(parser->Next_Keyword(), within) << depth;
  }
}

TEST(Text_File_Parser, Skip_To_Keyword_Scans_Raw_Lines_And_Counts_Only_Lines_Read) {
  auto parser = Parse(
      "ALPHA 1\n"
      "BETA 2\n"
      "/* BLOCK in a comment\n"
      "   BLOCK */\n"
      "// BLOCK\n"
      "XBLOCK\n"
      "  BLOCK/ 3\n"
      "BLOCK 4\n");
  ASSERT_TRUE(parser->Next_Keyword());
  // "BLOCK/" is found, but as a word "BLOCK/" is no keyword, so the line
  // that becomes current is the next keyword line.
  ASSERT_TRUE(parser->Skip_To_Keyword(BLOCK));
  EXPECT_EQ(parser->Get_Keyword(), BLOCK);
  EXPECT_EQ(Int(*parser), 4);
  EXPECT_EQ(parser->Get_Line_Number(), 3);
  EXPECT_EQ(parser->Get_Located_Line(), "'memory'(3) : BLOCK 4\n");

  // Not found: false, and reading goes on where it was.
  auto other = Parse("ALPHA 1\nBETA 2\n");
  ASSERT_TRUE(other->Next_Keyword());
  EXPECT_FALSE(other->Skip_To_Keyword(BLOCK));
  EXPECT_FALSE(other->Skip_To_Block_End());
  ASSERT_TRUE(other->Next_Keyword());
  EXPECT_EQ(other->Get_Keyword(), BETA);
}

TEST(Text_File_Parser, Skips_And_Copies_Pass_Over_Longer_Words_That_Begin_With_The_Keyword) {
  // What follows "END_BLOCK" on a line inside the block; when the line does
  // not count as the closing one, the "END_BLOCK 7" line after it does. The
  // value is what the line that becomes current holds.
  struct Case {
    const char *after;
    bool closes;
    int32_t value;
  };
  const Case cases[] = {
      {"_EXTENSION 1\n", false, 7}, {"X\n", false, 7},  {"1\n", false, 7}, {"\"x\"\n", false, 7},
      {" 1\n", true, 1},            {"\t1\n", true, 1}, {"\r\n", true, 0}, {"\n", true, 0},
      // Found, but "END_BLOCK/" is no keyword word, so reading goes on.
      {"/ 1\n", true, 7},
      // The end of the file.
      {"", true, 0},
  };
  for (const Case &c : cases) {
    const std::string inside = "  ALPHA 1\n  END_BLOCK" + std::string(c.after);
    const std::string text = "BLOCK\n" + inside + (*c.after != '\0' ? "END_BLOCK 7\n" : "");

    auto skipping = Parse(text);
    ASSERT_TRUE(skipping->Next_Keyword());
    ASSERT_TRUE(skipping->Skip_To_Keyword(END_BLOCK)) << c.after;
    EXPECT_EQ(skipping->Get_Keyword(), END_BLOCK) << c.after;
    EXPECT_EQ(Int(*skipping), c.value) << c.after;

    auto copying = Parse(text);
    ASSERT_TRUE(copying->Next_Keyword());
    std::string bytes;
    copying->Copy_Block_Bytes(END_BLOCK, bytes);
    // The copy ends in front of the line that closes. For _EXTENSION that is the second END_BLOCK
    // line, so the longer word is part of the copied text; for END_BLOCK/ the copy ends at it,
    // although the current line becomes the one after.
    EXPECT_EQ(bytes, c.closes ? "  ALPHA 1\n" : inside) << c.after;
  }
}

TEST(Text_File_Parser, Copy_Block_Bytes_Takes_The_Raw_Text_Before_The_Closing_Line) {
  const std::string block = "  ALPHA 1\r\n  /* note */\n  BETA \"x\"\n";
  auto parser = Parse("BLOCK\n" + block + "END_BLOCK 7\nALPHA 2\n");
  ASSERT_TRUE(parser->Next_Keyword());
  std::string bytes;
  parser->Copy_Block_Bytes(END_BLOCK, bytes);
  EXPECT_EQ(bytes, block);
  EXPECT_EQ(parser->Get_Keyword(), END_BLOCK);
  EXPECT_EQ(Int(*parser), 7);

  // END_INNER is nowhere in the text: the output is emptied and the position kept, so ALPHA 2 is
  // still read next.
  parser->Copy_Block_Bytes(END_INNER, bytes);
  EXPECT_EQ(bytes, "");
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Keyword(), ALPHA);
}

TEST(Text_File_Parser, An_Overlong_Line_Stops_The_Reading_With_Its_Line_Number) {
  const std::string longest(Text_File_Parser::MAX_LINE_LENGTH - 1, 'x');
  // The line break counts towards the limit. The first line has 6 + (MAX_LINE_LENGTH - 7) + 1
  // characters, exactly the limit, and is read; the second has MAX_LINE_LENGTH + 1 before its
  // break and is refused.
  auto parser = Parse("ALPHA " + std::string(Text_File_Parser::MAX_LINE_LENGTH - 7, '1') + "\n" + longest +
                      "yy\nBETA 1\n");
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_TRUE(parser->OK);
  EXPECT_EQ(parser->Get_Error(), "");
  EXPECT_FALSE(parser->Next_Keyword());
  EXPECT_FALSE(parser->OK);
  EXPECT_EQ(parser->Get_Error(), "'memory'(2) : line longer than 1048576 characters");
  // The calls below fail as well, though BETA 1 still stands in the text, so a reader's loop ends
  // on its own and has to look at OK to tell an error from the end of the file.
  EXPECT_FALSE(parser->Next_Line());
  EXPECT_FALSE(parser->Skip_To_Keyword(BETA));
  int32_t value = 0;
  EXPECT_FALSE(parser->Read_Int(value, CONSUME));
}

// Lines are counted in 32 bits: the last line that count holds reads, the
// one after stops the reading instead of wrapping the count.
TEST(Text_File_Parser, A_Line_Past_The_Counts_Last_Stops_The_Reading) {
  auto parser = Parse("ALPHA 1\nBETA 2\n");
  parser->Set_Line_Number(INT32_MAX - 1);
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Line_Number(), INT32_MAX);
  EXPECT_TRUE(parser->OK);
  EXPECT_FALSE(parser->Next_Keyword());
  EXPECT_FALSE(parser->OK);
  EXPECT_EQ(parser->Get_Line_Number(), INT32_MAX);
  EXPECT_EQ(parser->Get_Error(), "'memory'(2147483647) : more than 2147483647 lines");
}

// What the file holds is shown with its control bytes escaped; the line's
// own break stays.
TEST(Text_File_Parser, The_Located_Line_Shows_The_Files_Control_Bytes_Escaped) {
  auto parser = Parse("ALPHA \x1b[2J\x7f\tend\r\n");
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Located_Line(), "'memory'(1) : ALPHA \\x1B[2J\\x7F\tend\n");
}

TEST(Text_File_Parser, Rewind_Reads_The_File_Again_From_Line_One) {
  struct Counter : Text_File_Parser_Callback {
    std::vector<uint32_t> offsets;
    void On_Line(Text_File_Parser &parser) override { offsets.push_back(parser.Get_Offset()); }
  };
  Counter counter;
  auto parser = Parse("ALPHA 1\n\nBETA 2\n");
  parser->Set_Callback(&counter);
  EXPECT_EQ(parser->Get_File_Size(), 16u);
  while (parser->Next_Keyword()) {
  }
  // On_Line runs for each line, the blank one included, when the offset is already past it: 8
  // bytes, then 1, then 7 give 8, 9 and 16.
  EXPECT_EQ(counter.offsets, (std::vector<uint32_t>{8, 9, 16}));
  EXPECT_EQ(parser->Get_Keyword(), BETA);
  parser->Rewind();
  // Rewind moves the file position; the keyword of the last line stays until another line is read.
  EXPECT_EQ(parser->Get_Keyword(), BETA);
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Keyword(), ALPHA);
  EXPECT_EQ(parser->Get_Line_Number(), 1);
  // Next_Line stops at lines without a keyword, as Next_Keyword does not. It also leaves the
  // position at the start of the line, so the first word read below is BETA itself, not its value.
  ASSERT_TRUE(parser->Next_Line());
  EXPECT_EQ(parser->Get_Keyword(), NO_KEYWORD);
  EXPECT_EQ(Word(*parser), "");
  ASSERT_TRUE(parser->Next_Line());
  EXPECT_EQ(Word(*parser), "BETA");
  EXPECT_STREQ(parser->Read_Token(), "2");
}

TEST(Text_File_Parser, Keyword_Tables_Are_Asked_In_Order) {
  const Keyword_Table second = {{ALPHA, "OTHER"}, {70, "ALPHA"}, {71, "SEVENTY_ONE"}};
  auto parser = Parse("ALPHA\nSEVENTY_ONE\nOTHER\n");
  EXPECT_TRUE(parser->Add_Keyword_Table(&second));
  // Adding a table twice succeeds but keeps it once: a single removal below is enough to make
  // OTHER unknown.
  EXPECT_TRUE(parser->Add_Keyword_Table(&second));
  ASSERT_TRUE(parser->Next_Keyword());
  // The first table that knows the word wins, so ALPHA gives 1 and not the 70 of the second table.
  EXPECT_EQ(parser->Get_Keyword(), ALPHA);
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_EQ(parser->Get_Keyword(), 71);
  EXPECT_STREQ(parser->Get_Keyword_Text(ALPHA), "ALPHA");
  EXPECT_TRUE(parser->Remove_Last_Keyword_Table());
  // With the second table gone, "OTHER" is no keyword any more.
  EXPECT_FALSE(parser->Next_Keyword());
  EXPECT_TRUE(parser->Remove_Last_Keyword_Table());
  EXPECT_FALSE(parser->Remove_Last_Keyword_Table());
  EXPECT_EQ(parser->Get_Keyword_Id("ALPHA"), NO_KEYWORD);
}

}  // namespace

}  // namespace text_file_parser_test
