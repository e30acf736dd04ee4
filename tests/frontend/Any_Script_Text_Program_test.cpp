#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace any_script_text_program_test {

namespace {

// A list's letters are yellow, an edit box's white; the pointer (pale
// yellow) is kept out of the rectangles counted.
bool Yellow(const uint32_t pixel) {
  return (pixel >> 16) >= 128 && ((pixel >> 8) & 0xFF) >= 100 && (pixel & 0xFF) < 100;
}
bool White(const uint32_t pixel) {
  return (pixel >> 16) >= 160 && ((pixel >> 8) & 0xFF) >= 160 && (pixel & 0xFF) >= 160;
}

// The game's faces have no Chinese: the name is drawn from the CJK font, in
// the New Profile window's box as it is typed and in the profile list's
// second row (the first is the "Player" the program makes).
TEST_F(Program_Run, A_Profile_Named_In_Chinese_Shows_In_Its_Box_And_In_The_List) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) {
    GTEST_SKIP() << "needs the CJK font scripts/setup installs (fonts-wqy-microhei)";
  }
  const Run_Result run = Run({"--script", Script("profile_named_in_chinese.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Users" / "我的游戏.usr")) << run.output;
  EXPECT_GT(Count_Screen_Pixels(In_Area("new_profile.png"), 202, 152, 278, 175, White), 100);
  EXPECT_GT(Count_Screen_Pixels(In_Area("profiles.png"), 38, 111, 200, 131, Yellow), 100);
}

}  // namespace

}  // namespace any_script_text_program_test
