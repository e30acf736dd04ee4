#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace in_game_controls_program_test {

namespace {

const char *const LEVEL = "Save_Games\\Basic Economy.lvl";

// Pixels of the rectangle (right and bottom excluded) on the tooltip's dark
// blue ground, in a 640 x 480 picture.
int32_t Navy_Pixels(const std::vector<uint32_t> &pixels, const int32_t left, const int32_t top, const int32_t right,
                    const int32_t bottom) {
  int32_t count = 0;
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = left; x < right; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y) * 640u + static_cast<size_t>(x)];
      const uint32_t r = (pixel >> 16) & 0xFF;
      const uint32_t g = (pixel >> 8) & 0xFF;
      const uint32_t b = pixel & 0xFF;
      count += r < 40 && g < 40 && b > 90 ? 1 : 0;
    }
  }
  return count;
}

// The first button of the top panel says what it opens, the setup menu,
// in its tooltip at the cursor; the script fails unless its Back shows.
TEST_F(Program_Run, The_Top_Panels_Setup_Button_Tells_And_Opens_The_Setup_Menu) {
  const Run_Result run = Run({"--start-game", LEVEL, "--script", Script("game_setup_button.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(Read_Stored_Png(In_Area("setup_button_tooltip.png"), width, height, pixels));
  ASSERT_EQ(pixels.size(), 640u * 480u);
  EXPECT_GT(Navy_Pixels(pixels, 154, 13, 300, 60), 100);
  Expect_Picture(In_Area("setup_over_game.png"));
}

// Exit To Main Menu asks the question leaving the program asks; No leaves
// the game as it was, Yes ends it once.
TEST_F(Program_Run, Exit_To_Main_Menu_Asks_First_And_No_Keeps_The_Game) {
  const Run_Result run = Run({"--start-game", LEVEL, "--script", Script("game_menu_exit_question.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  const size_t begun = run.output.find("game begun\n");
  ASSERT_NE(begun, std::string::npos) << run.output;
  const size_t end = run.output.find("game end\n", begun);
  ASSERT_NE(end, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("game end\n", end + 1), std::string::npos) << run.output;
  Expect_Picture(In_Area("exit_question.png"));
  Expect_Picture(In_Area("main_menu_after_exit.png"));
}

}  // namespace

}  // namespace in_game_controls_program_test
