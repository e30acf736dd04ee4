#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace building_panel_program_test {

namespace {

// Pixels of the panel's first build button that differ clearly from the
// same place of the button beside it (the grid's columns lie 36 pixels
// apart on 640 x 480).
uint32_t Differences_Between_First_Two_Buttons(const std::string &path) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  if (!Read_Stored_Png(path, width, height, pixels) || width != 640 || height != 480) {
    return 0;
  }
  const auto channel = [](const uint32_t pixel, const int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
  uint32_t count = 0;
  for (uint32_t y = 34; y < 62; ++y) {
    for (uint32_t x = 10; x < 39; ++x) {
      const uint32_t first = pixels[y * width + x];
      const uint32_t second = pixels[y * width + x + 36];
      int distance = 0;
      for (const int shift : {0, 8, 16}) {
        distance += std::abs(channel(first, shift) - channel(second, shift));
      }
      count += distance > 96 ? 1 : 0;
    }
  }
  return count;
}

// Pixels in the middle of the civic tab that differ clearly from the same
// place of the economic tab beside it: both lie unpressed, stems of one
// colour, and only their captions tell them apart (on 640 x 480 the tabs
// stand 24 pixels apart).
uint32_t Differences_Between_Unpressed_Tabs(const std::string &path) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  if (!Read_Stored_Png(path, width, height, pixels) || width != 640 || height != 480) {
    return 0;
  }
  const auto channel = [](const uint32_t pixel, const int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
  uint32_t count = 0;
  for (uint32_t y = 13; y < 26; ++y) {
    for (uint32_t x = 37; x < 49; ++x) {
      int distance = 0;
      for (const int shift : {0, 8, 16}) {
        distance += std::abs(channel(pixels[y * width + x], shift) - channel(pixels[y * width + x + 24], shift));
      }
      count += distance > 96 ? 1 : 0;
    }
  }
  return count;
}

// The three Peasants of Basic Economy selected: their building panel shows
// one button per building, each with its own picture, under tabs that each
// wear a caption.
TEST_F(Program_Run, The_Building_Panel_Shows_Each_Building_With_A_Button_Of_Its_Own) {
  const Run_Result run = Run({"--level", "Save_Games\\Basic Economy.lvl", "--script", Script("game_building_panel.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  Expect_Picture(In_Area("panel.png"));
  EXPECT_GT(Differences_Between_First_Two_Buttons(In_Area("panel.png")), 40u);
  // Each tab wears its caption.
  EXPECT_GT(Differences_Between_Unpressed_Tabs(In_Area("panel.png")), 10u);
}

}  // namespace

}  // namespace building_panel_program_test
