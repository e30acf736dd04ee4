#include "Program_Run.h"
#include "Stored_Png.h"

#include "tests/Test_Paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace game_end_program_test {

namespace {

// Advanced Military left to the computer player: the army by the Barracks
// meets its first warband, and the Manor falls to the next, after about
// nine minutes. The tool plays the level headless to just before the
// Manor falls and saves it; the program goes on from there with nobody at
// the controls.
TEST_F(Program_Run, Advanced_Military_Left_To_The_Computer_Player_Ends_In_Defeat_And_Enter_Returns_To_The_Menus) {
  const Run_Result prepared =
      Run_Shell("cd " + Quoted(area.path.string()) + " && ASAN_OPTIONS=detect_leaks=0 " + Quoted(QVTOOL_PROGRAM) +
                " level --data " + Quoted(area.path.string()) +
                " 'Save_Games\\Advanced Military.lvl' --play 2620 --save 'Rival At The Gate' 2>&1");
  ASSERT_EQ(0, prepared.status) << prepared.output;
  // Saved before the fall: a level already over would show no defeat.
  ASSERT_EQ(prepared.output.find("level ended"), std::string::npos) << prepared.output;
  const Run_Result run = Run({"--level", "Save_Games\\Rival At The Gate.sav", "--script",
                              Script("game_defeat_to_menus.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  Expect_Picture(In_Area("defeat.png"));
  Expect_Picture(In_Area("menus.png"));
  // The defeat window stands in the middle of the view, and nothing shows
  // through its glass under its text: the line telling that Enter leads to
  // the menus waits until the window is read.
  EXPECT_TRUE(Blue_At(In_Area("defeat.png"), 320, 300));
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(Read_Stored_Png(In_Area("defeat.png"), width, height, pixels));
  ASSERT_EQ(width * height, 640u * 480u);
  int32_t lit = 0;
  for (uint32_t y = 318; y < 336; ++y) {
    for (uint32_t x = 110; x < 510; ++x) {
      const uint32_t pixel = pixels[y * width + x];
      lit += ((pixel >> 16) & 0xFF) > 0x40 && ((pixel >> 8) & 0xFF) > 0x40 ? 1 : 0;
    }
  }
  EXPECT_EQ(lit, 0);
  // The second Enter ended the game: the program is back in its menus.
  const size_t begun = run.output.find("game begun\n");
  ASSERT_NE(begun, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("game end\n", begun), std::string::npos) << run.output;
}

}  // namespace

}  // namespace game_end_program_test
