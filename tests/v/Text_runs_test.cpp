#include "v/Font_System/Text_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text_runs_test {

TEST(Text_runs, Only_Text_That_Joins_Reorders_Stacks_Or_Reads_Right_To_Left_Is_Shaped) {
  struct Case {
    const wchar_t *text;
    bool shaped;
  };
  for (const Case c : {Case{L"Player 1", false}, Case{L"\u0141\u00F3d\u017A \u03A9\u03BB \u0416", false},
                       Case{L"\u6211\u7684 \uD55C", false}, Case{L"\u0915\u093F", true},
                       Case{L"\u0645\u0631\u062D\u0628\u0627", true}, Case{L"\u05E9\u05DC\u05D5\u05DD", true},
                       Case{L"e\u0301", true}, Case{L"a\u200Fb", true}, Case{L"\u0E01\u0E34", true}}) {
    EXPECT_EQ(c.shaped, Text_runs::Needs_Shaping(c.text)) << std::wstring(c.text).size();
  }
}

// A line that starts with Arabic reads right to left: the Latin word
// after it stands at the left, the Arabic (with the space between) right
// of it; one that starts with Latin keeps its order, the Arabic in it
// read right to left.
TEST(Text_runs, Runs_Are_Placed_In_The_Order_The_Paragraphs_Direction_Gives) {
  const std::vector<Text_runs::Run> arabicFirst = Text_runs::Visual_Runs(L"\u0645\u0631\u062D\u0628\u0627 abc");
  ASSERT_EQ(2u, arabicFirst.size());
  EXPECT_EQ(6u, arabicFirst[0].start);
  EXPECT_FALSE(arabicFirst[0].Right_To_Left());
  EXPECT_EQ(0u, arabicFirst[1].start);
  EXPECT_EQ(6u, arabicFirst[1].end);
  EXPECT_TRUE(arabicFirst[1].Right_To_Left());

  const std::vector<Text_runs::Run> latinFirst = Text_runs::Visual_Runs(L"abc \u0645\u0631\u062D\u0628\u0627 d");
  // The space after the Arabic takes its script but the paragraph's level.
  ASSERT_EQ(4u, latinFirst.size());
  EXPECT_EQ((std::vector<size_t>{0, 4, 9, 10}), (std::vector<size_t>{latinFirst[0].start, latinFirst[1].start,
                                                                     latinFirst[2].start, latinFirst[3].start}));
  EXPECT_TRUE(latinFirst[1].Right_To_Left());
  EXPECT_NE(latinFirst[0].script, latinFirst[1].script);
}

}  // namespace text_runs_test
