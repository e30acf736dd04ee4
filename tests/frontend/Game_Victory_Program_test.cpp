#include "Program_Run.h"
#include "Stored_Png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace game_victory_program_test {

namespace {

// Advanced Military from its start, played with the mouse alone and no
// cheat word: the army is boxed, walked by a right click on the minimap,
// and once it sees the rival's Manor the pointer on the Manor offers Attack
// and a right click there orders it. The Manor falls, the victory shows and
// the game ends.
TEST_F(Program_Run, Advanced_Military_Is_Won_By_A_Right_Click_On_The_Rival_Manor) {
  const Run_Result run = Run({"--level", "Save_Games\\Advanced Military.lvl", "--script",
                              Script("game_victory_by_mouse.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  Expect_Picture(In_Area("attack.png"));
  Expect_Picture(In_Area("victory.png"));
  // Over the Manor the pointer is the attack's red arrow, not the move's
  // green one; its tip rests at (302, 78).
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(Read_Stored_Png(In_Area("attack.png"), width, height, pixels));
  ASSERT_EQ(width * height, 640u * 480u);
  const uint32_t arrow = pixels[90 * width + 305];
  EXPECT_GT((arrow >> 16) & 0xFF, 0xB0u) << std::hex << arrow;
  EXPECT_LT((arrow >> 8) & 0xFF, 0x60u) << std::hex << arrow;
  const size_t begun = run.output.find("game begun\n");
  ASSERT_NE(begun, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("game end\n", begun), std::string::npos) << run.output;
}

}  // namespace

}  // namespace game_victory_program_test
