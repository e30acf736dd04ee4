#include "Program_Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace building_panel_program_test {

namespace {

// Pixels of the rectangle [left, right) x [top, bottom) that differ clearly
// from the same place shifted right by the given offset.
uint32_t Differences_From_The_Right(const std::string &path, const uint32_t left, const uint32_t top,
                                    const uint32_t right, const uint32_t bottom, const uint32_t offset) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  if (!Read_Stored_Png(path, width, height, pixels) || width != 640 || height != 480) {
    return 0;
  }
  const auto channel = [](const uint32_t pixel, const int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
  uint32_t count = 0;
  for (uint32_t y = top; y < bottom; ++y) {
    for (uint32_t x = left; x < right; ++x) {
      int distance = 0;
      for (const int shift : {0, 8, 16}) {
        distance += std::abs(channel(pixels[y * width + x], shift) - channel(pixels[y * width + x + offset], shift));
      }
      count += distance > 96 ? 1 : 0;
    }
  }
  return count;
}

// The panel's first build button against the one beside it (the grid's
// columns lie 36 pixels apart on 640 x 480).
uint32_t Differences_Between_First_Two_Buttons(const std::string &path) {
  return Differences_From_The_Right(path, 10, 34, 39, 62, 36);
}

// The middle of the civic tab against the economic tab beside it: both lie
// unpressed, stems of one colour, and only their captions tell them apart
// (on 640 x 480 the tabs stand 24 pixels apart).
uint32_t Differences_Between_Unpressed_Tabs(const std::string &path) {
  return Differences_From_The_Right(path, 37, 13, 49, 26, 24);
}

// The light label pixels of the rectangle [left, right) x [top, bottom).
uint32_t Label_Pixels(const std::string &path, const uint32_t left, const uint32_t top, const uint32_t right,
                      const uint32_t bottom) {
  const int64_t count = Count_Screen_Pixels(path, left, top, right, bottom, [](const uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 220 && ((pixel >> 8) & 0xFF) > 210;
  });
  return static_cast<uint32_t>(std::max<int64_t>(count, 0));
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
  // The one-word labels of the Barracks (beside the Watch Tower) and the
  // Stockade (below it) are written about as large as the two words of
  // the Watch Tower, not squeezed onto one small line.
  const uint32_t tower = Label_Pixels(In_Area("panel.png"), 10, 34, 42, 64);
  EXPECT_GT(tower, 40u);
  EXPECT_GT(Label_Pixels(In_Area("panel.png"), 46, 34, 78, 64) * 10, tower * 6);
  EXPECT_GT(Label_Pixels(In_Area("panel.png"), 10, 70, 42, 100) * 10, tower * 6);
}

}  // namespace

}  // namespace building_panel_program_test
