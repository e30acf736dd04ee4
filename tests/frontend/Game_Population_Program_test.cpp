#include "Program_Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace game_population_program_test {

// Basic Economy at 640 x 480 as the player starts it: the top panel's
// population, and the objectives button beside the other window buttons.

namespace {

const char *const LEVEL = "Save_Games\\Basic Economy.lvl";

// The light strokes of the panel's numbers over its blue ground.
bool Stroke(const uint32_t pixel) { return ((pixel >> 16) & 0xFF) > 120 && ((pixel >> 8) & 0xFF) > 120; }

// How many pixels wide the strokes in the rectangle (right and bottom
// excluded) stand; 0 without any.
int32_t Stroke_Width(const std::vector<uint32_t> &pixels, const int32_t left, const int32_t top, const int32_t right,
                     const int32_t bottom) {
  int32_t first = right;
  int32_t last = left - 1;
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = left; x < right; ++x) {
      if (Stroke(pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)])) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return last < first ? 0 : last - first + 1;
}

TEST_F(Program_Run, The_Population_Reads_The_Players_Units_Over_The_Manors_Room_And_The_Objectives_Button_Keeps_Its_Window) {
  const Run_Result run = Run({"--level", LEVEL, "--script", Script("game_population_and_objectives_button.txt"),
                              "--save-on-exit", "counted"});
  ASSERT_EQ(0, run.status) << run.output;

  // The six Peasants and the Spearman, and the room the Manor gives.
  const std::string save = Read_File(area.path / "saved" / "Save_Games" / "counted.sav");
  const size_t player = save.find("PLAYER 11 \"Human Player\"");
  ASSERT_NE(player, std::string::npos) << save;
  const std::string block = save.substr(player, save.find("END_PLAYER 11", player) - player);
  EXPECT_NE(block.find("ITEM \"population count\" 7. \n"), std::string::npos) << block;
  EXPECT_NE(block.find("ITEM \"total population count\" 20. \n"), std::string::npos) << block;

  // On the top panel the population "7" stands over the total "20": the
  // total two figures wide, the population one (0 over 0 before the units
  // and the Manor counted, each one figure wide).
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(Read_Stored_Png(In_Area("population.png"), width, height, pixels));
  ASSERT_EQ(pixels.size(), 640u * 480u);
  const int32_t population = Stroke_Width(pixels, 415, 6, 460, 19);
  const int32_t total = Stroke_Width(pixels, 415, 19, 460, 32);
  EXPECT_GT(population, 2);
  EXPECT_GE(total, population + 4);

  // The objectives window, opened by its button, stays open when the
  // button is pressed again; O puts it away, and so does Enter.
  EXPECT_FALSE(Blue_At(In_Area("population.png"), 30, 420));
  EXPECT_TRUE(Blue_At(In_Area("objectives_opened.png"), 30, 420));
  EXPECT_TRUE(Blue_At(In_Area("objectives_kept.png"), 30, 420));
  EXPECT_FALSE(Blue_At(In_Area("objectives_put_away.png"), 30, 420));
  EXPECT_FALSE(Blue_At(In_Area("objectives_entered_away.png"), 30, 420));
  // The button's tooltip, white words below the pointer, stays away while
  // its window shows, whose title lies there; put away, it shows again.
  const auto tooltip_pixels = [](const std::string &path) {
    uint32_t pictureWidth = 0;
    uint32_t pictureHeight = 0;
    std::vector<uint32_t> picture;
    EXPECT_TRUE(Read_Stored_Png(path, pictureWidth, pictureHeight, picture)) << path;
    int32_t white = 0;
    for (size_t y = 40; y < 66 && y < pictureHeight; ++y) {
      for (size_t x = 200; x < 400 && x < pictureWidth; ++x) {
        const uint32_t pixel = picture[y * pictureWidth + x];
        white += ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 200 ? 1 : 0;
      }
    }
    return white;
  };
  EXPECT_LT(tooltip_pixels(In_Area("objectives_opened.png")), 50);
  EXPECT_GT(tooltip_pixels(In_Area("objectives_put_away.png")), 200);
}

}  // namespace

}  // namespace game_population_program_test
