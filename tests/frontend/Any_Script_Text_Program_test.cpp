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
// second row (the first is the "Player" the program makes). A name with
// characters past U+FFFF is kept whole in its file and read back as it was
// typed.
TEST_F(Program_Run, Profiles_Named_In_Chinese_And_Past_The_Basic_Plane_Show_And_Load_Back) {
  const Run_Result run = Run({"--script", Script("profile_named_in_chinese.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Users" / "我的游戏.usr")) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Users" / "x😀y𠀀.usr")) << run.output;
  const Run_Result again = Run({"--script", Script("profile_past_the_basic_plane_listed.txt")});
  EXPECT_EQ(0, again.status) << again.output;
  if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) {
    GTEST_SKIP() << "the pixels need the CJK font scripts/setup installs (fonts-wqy-microhei)";
  }
  EXPECT_GT(Count_Screen_Pixels(In_Area("new_profile.png"), 202, 152, 278, 175, White), 100);
  EXPECT_GT(Count_Screen_Pixels(In_Area("profiles.png"), 38, 111, 200, 131, Yellow), 100);
}

}  // namespace

}  // namespace any_script_text_program_test
