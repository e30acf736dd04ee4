#include "Program_Run.h"
#include "Stored_Png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace game_victory_program_test {

namespace {

const char *const LEVEL = "Save_Games\\Advanced Military.lvl";

// The picture's pixel as 0xRRGGBB; 0 when the picture cannot be read.
uint32_t Pixel_At(const std::string &path, const uint32_t x, const uint32_t y) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  if (!Read_Stored_Png(path, width, height, pixels) || width * height != 640u * 480u) {
    ADD_FAILURE() << path << " is no 640 x 480 picture";
    return 0;
  }
  return pixels[y * width + x];
}

// Red strong, green weak: the attack's pointer or the Attack button.
bool Red(const uint32_t pixel) { return ((pixel >> 16) & 0xFF) > 0x90 && ((pixel >> 8) & 0xFF) < 0x60; }

// The objectives window's text of a goal met, and its gold of one open.
bool Dim(const uint32_t pixel) {
  const uint32_t r = (pixel >> 16) & 0xFF;
  const uint32_t g = (pixel >> 8) & 0xFF;
  const uint32_t b = pixel & 0xFF;
  return r > 120 && r < 190 && g > 130 && g < 195 && b > 160 && b < 220 && b > r + 15;
}
bool Gold(const uint32_t pixel) {
  const uint32_t r = (pixel >> 16) & 0xFF;
  const uint32_t g = (pixel >> 8) & 0xFF;
  const uint32_t b = pixel & 0xFF;
  return r > 150 && g > 140 && b < 120 && r > b + 50;
}

void Expect_Game_Ended(const Run_Result &run) {
  const size_t begun = run.output.find("game begun\n");
  ASSERT_NE(begun, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("game end\n", begun), std::string::npos) << run.output;
}

// Advanced Military from its start, played with the mouse alone and no
// cheat word: the army is boxed, walked by a right click on the minimap,
// and once it sees the rival's Manor the pointer on the Manor offers Attack
// and a right click there orders it. The Manor falls, the victory shows and
// the game ends.
TEST_F(Program_Run, Advanced_Military_Is_Won_By_A_Right_Click_On_The_Rival_Manor) {
  const Run_Result run = Run({"--level", LEVEL, "--script", Script("game_victory_by_mouse.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  Expect_Picture(In_Area("attack.png"));
  Expect_Picture(In_Area("victory.png"));
  // Over the Manor the pointer is the attack's red arrow, not the move's
  // green one; its tip rests at (302, 78).
  EXPECT_TRUE(Red(Pixel_At(In_Area("attack.png"), 305, 90))) << std::hex << Pixel_At(In_Area("attack.png"), 305, 90);
  // The objectives' line of the goal, dimmed as met, right of the map.
  EXPECT_GT(Count_Screen_Pixels(In_Area("goal_met.png"), 390, 130, 600, 310, Dim), 100);
  EXPECT_LT(Count_Screen_Pixels(In_Area("goal_met.png"), 390, 130, 600, 310, Gold), 20);
  Expect_Game_Ended(run);
}

// The panel's Attack button waits for its target: the left click on the
// Manor gives the attack instead of selecting, so the army stays selected
// (its Attack button still on the panel) while the Manor falls.
TEST_F(Program_Run, The_Attack_Button_Then_A_Click_On_The_Rival_Manor_Attacks_It) {
  const Run_Result run = Run({"--level", LEVEL, "--script", Script("game_attack_button_then_click.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  Expect_Picture(In_Area("armed.png"));
  EXPECT_TRUE(Red(Pixel_At(In_Area("armed.png"), 305, 90))) << std::hex << Pixel_At(In_Area("armed.png"), 305, 90);
  EXPECT_TRUE(Red(Pixel_At(In_Area("won.png"), 12, 385))) << std::hex << Pixel_At(In_Area("won.png"), 12, 385);
}

}  // namespace

}  // namespace game_victory_program_test
