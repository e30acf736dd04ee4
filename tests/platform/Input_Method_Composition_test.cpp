#include "platform/Input_Method.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace input_method_composition_test {

namespace {

using platform::Ibus_Style;
using platform::Input_Method;

Ibus_Style Style(const Ibus_Style::Kind kind, const uint32_t value, const uint32_t start, const uint32_t end) {
  Ibus_Style style;
  style.kind = kind;
  style.value = value;
  style.start = start;
  style.end = end;
  return style;
}

// The part on a background is the one being converted, whatever else marks
// it; an error underline marks an error; other underlines and colours of
// the text mark nothing. Ranges reaching past the text, or backwards, are
// cut to it.
TEST(Input_Method, The_Input_Methods_Decorations_Become_The_Compositions_Attributes) {
  using Kind = Ibus_Style::Kind;
  struct Case {
    const char *name;
    size_t length;
    std::vector<Ibus_Style> styles;
    std::vector<uint8_t> attributes;
  };
  const Case cases[] = {
      {"none", 3, {}, {0, 0, 0}},
      {"underlined whole", 3, {Style(Kind::Underline, 1, 0, 3)}, {0, 0, 0}},
      {"background", 4, {Style(Kind::Underline, 1, 0, 4), Style(Kind::Background, 0x3050A0, 1, 3)}, {0, 1, 1, 0}},
      {"text colour", 2, {Style(Kind::Foreground, 0xFF0000, 0, 2)}, {0, 0}},
      {"error underline", 3, {Style(Kind::Underline, 4, 2, 3)}, {0, 0, 4}},
      {"error under the background", 3,
       {Style(Kind::Background, 1, 0, 2), Style(Kind::Underline, 4, 1, 3)}, {1, 1, 4}},
      {"past the end", 2, {Style(Kind::Background, 1, 1, 0xFFFFFFFF)}, {0, 1}},
      {"starting past the end", 2, {Style(Kind::Background, 1, 5, 9)}, {0, 0}},
      {"backwards", 3, {Style(Kind::Background, 1, 2, 1)}, {0, 0, 0}},
      {"empty text", 0, {Style(Kind::Background, 1, 0, 3)}, {}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.attributes, Input_Method::Composition_Attributes(c.length, c.styles)) << c.name;
  }
}

// A label names the key of its one character, a '.' or ':' after it
// allowed; longer labels, and labels of no typed character, name none.
TEST(Input_Method, A_Candidates_Label_Names_The_Key_That_Chooses_It) {
  const std::vector<std::pair<std::u32string, uint32_t>> cases = {
      {U"a", 'a'},         {U"3", '3'},      {U"c.", 'c'},        {U"d:", 'd'},  {U"e. ", 'e'},
      {U"\u00e9", 0xE9},   {U"\u3042", 0x1003042}, {U"", 0},      {U"ab", 0},    {U"F1", 0},
      {U" ", 0},           {U"\n", 0},       {U"\u0085", 0},      {U"..", 0},
  };
  for (const auto &[label, keysym] : cases) {
    EXPECT_EQ(keysym, Input_Method::Keysym_Of_Label(label)) << std::string(label.begin(), label.end());
  }
}

// Choosing sends the key of the candidate's label, else the digit of its
// place on the page, else moves the cursor to it and confirms; a candidate
// past the table's last, and any of an empty table, sends nothing.
TEST(Input_Method, A_Candidate_Is_Chosen_By_Its_Key_And_None_Past_The_Table) {
  constexpr uint32_t DOWN = Input_Method::KEYSYM_DOWN;
  constexpr uint32_t UP = Input_Method::KEYSYM_UP;
  constexpr uint32_t OK = Input_Method::KEYSYM_RETURN;
  const std::vector<std::u32string> none;
  const std::vector<std::u32string> labels = {U"a", U"b", U"c"};
  struct Case {
    const char *name;
    uint32_t candidate, cursor, pageSize, count;
    const std::vector<std::u32string> &labels;
    std::vector<uint32_t> keys;
  };
  const Case cases[] = {
      {"the last candidate", 4, 0, 5, 5, none, {'5'}},
      {"one past the last", 5, 0, 5, 5, none, {}},
      {"the cursor past the last", 5, 5, 5, 5, none, {}},
      {"an empty table", 0, 0, 5, 0, none, {}},
      {"an empty table with labels", 0, 0, 3, 0, labels, {}},
      {"a label", 4, 3, 3, 6, labels, {'b'}},
      {"the tenth place", 9, 0, 12, 12, none, {'0'}},
      {"the eleventh place", 10, 9, 12, 12, none, {DOWN, OK}},
      {"past the tenth place", 11, 9, 12, 12, none, {DOWN, DOWN, OK}},
      {"off the page", 1, 3, 3, 6, none, {UP, UP, OK}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.keys, Input_Method::Keys_Choosing(c.candidate, OK,
                                                  Input_Method::Table_Shown{c.cursor, c.pageSize, c.count, c.labels}))
        << c.name;
  }
}

}  // namespace

}  // namespace input_method_composition_test
