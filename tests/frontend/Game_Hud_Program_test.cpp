#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace game_hud_program_test {

// The head-up drawing of a game as a new player sees it on Basic Economy
// at 640 x 480, photographed by the script and read back pixel by pixel.

namespace {

const char *const LEVEL = "Save_Games\\Basic Economy.lvl";

struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;

  // How many pixels of the rectangle (right and bottom excluded) pass.
  int32_t Count(const int32_t left, const int32_t top, const int32_t right, const int32_t bottom,
                const std::function<bool(uint32_t r, uint32_t g, uint32_t b)> &test) const {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) {
        const uint32_t pixel = pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
        count += test((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) ? 1 : 0;
      }
    }
    return count;
  }
  // The same pixels as another picture's, in the rectangle.
  bool Same(const Picture &other, const int32_t left, const int32_t top, const int32_t right,
            const int32_t bottom) const {
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) {
        const size_t at = static_cast<size_t>(y) * width + static_cast<size_t>(x);
        if (pixels[at] != other.pixels[at]) {
          return false;
        }
      }
    }
    return true;
  }
};

bool Light(const uint32_t r, const uint32_t g, const uint32_t b) { return r > 200 && g > 200 && b > 200; }
bool White(const uint32_t r, const uint32_t g, const uint32_t b) { return r == 255 && g == 255 && b == 255; }
// The tooltip's dark blue ground.
bool Navy(const uint32_t r, const uint32_t g, const uint32_t b) { return r < 40 && g < 40 && b > 90; }

// Where each stock's number stands on the top panel at 640 x 480.
struct Stock_Place {
  const char *name;
  int32_t left;
  int32_t right;
};
constexpr Stock_Place STOCKS[] = {{"stone", 362, 400}, {"food", 466, 505}, {"wood", 523, 562}, {"gold", 581, 620}};
constexpr int32_t STOCK_TOP = 8;
constexpr int32_t STOCK_BOTTOM = 22;

TEST_F(Program_Run, The_Stocks_Show_On_The_Top_Panel_Change_As_Loads_Come_In_And_Tooltips_And_The_Box_Show) {
  const Run_Result run = Run({"--start-game", LEVEL, "--script", Script("game_hud.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  const auto load = [this](const char *name) {
    Picture picture;
    EXPECT_TRUE(Read_Stored_Png(In_Area(name), picture.width, picture.height, picture.pixels)) << name;
    EXPECT_EQ(picture.pixels.size(), 640u * 480u) << name;
    if (picture.pixels.size() != 640u * 480u) {
      picture.pixels.assign(640u * 480u, 0u);
      picture.width = 640;
    }
    return picture;
  };
  const Picture start = load("hud_start.png");
  const Picture tooltip = load("hud_food_tooltip.png");
  const Picture box = load("hud_box.png");
  const Picture later = load("hud_later.png");
  const Picture button = load("hud_button_tooltip.png");
  const Picture refused = load("hud_refused.png");

  // Every stock is written in white where the panel would else be empty.
  for (const Stock_Place &stock : STOCKS) {
    EXPECT_GT(start.Count(stock.left, STOCK_TOP, stock.right, STOCK_BOTTOM, Light), 10) << stock.name;
  }
  // The level's gathering Peasant carried gold home: its number changed, the wood's did not.
  EXPECT_FALSE(later.Same(start, 581, STOCK_TOP, 620, STOCK_BOTTOM));
  EXPECT_TRUE(later.Same(start, 523, STOCK_TOP, 562, STOCK_BOTTOM));

  // The box from (300, 150) to (460, 245) is outlined in white.
  EXPECT_GT(box.Count(305, 150, 455, 151, White), 140);
  EXPECT_GT(box.Count(300, 155, 301, 240, White), 80);
  EXPECT_LT(start.Count(305, 150, 455, 151, White), 10);

  // Tooltips stand at the cursor on their dark ground: the food stock's,
  // the panel button's and the reason the lake refuses the building.
  EXPECT_EQ(start.Count(475, 14, 540, 60, Navy), 0);
  EXPECT_GT(tooltip.Count(475, 14, 540, 60, Navy), 100);
  EXPECT_GT(button.Count(25, 48, 200, 100, Navy), 100);
  EXPECT_GT(refused.Count(250, 45, 400, 100, Navy), 100);
  EXPECT_EQ(later.Count(250, 45, 400, 100, Navy), 0);
}

// While a Stockade run is dragged its wood shows in a navy tag with a
// light rim below the cursor: 5 + 3 pixels wide per 8.5 of icon width and
// from 5 to 6 icon heights (8.4 pixels) plus 6 below it. Before the run and
// after its release there is none.
TEST_F(Program_Run, The_Wood_Of_A_Dragged_Wall_Run_Shows_Below_The_Cursor_Until_The_Run_Is_Sent) {
  const Run_Result run = Run({"--level", LEVEL, "--script", Script("game_wall_cost_tag.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  Picture pictures[3];
  const char *const names[3] = {"wall_placing.png", "wall_run.png", "wall_sent.png"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Read_Stored_Png(In_Area(names[i]), pictures[i].width, pictures[i].height, pictures[i].pixels))
        << names[i];
    ASSERT_EQ(pictures[i].pixels.size(), 640u * 480u) << names[i];
  }
  const auto tag = [](const Picture &picture, const int32_t x, const int32_t y,
                      bool (*test)(uint32_t, uint32_t, uint32_t)) {
    return picture.Count(x, y + 42, x + 46, y + 57, test);
  };
  EXPECT_EQ(tag(pictures[0], 150, 200, Navy), 0);
  EXPECT_GT(tag(pictures[1], 250, 260, Navy), 300);
  // Its number, in white right of the wood icon, inside the rim.
  EXPECT_GT(pictures[1].Count(268, 304, 293, 314, Light), 10);
  EXPECT_EQ(tag(pictures[2], 250, 260, Navy), 0);
}

// The rings' own colours as the ground shows them: the full health's
// green, the hurt Peasant's three eighths in orange and its charge's blue.
bool Ring_Green(const uint32_t r, const uint32_t g, const uint32_t b) { return g > 150 && r < 110 && b < 110; }
bool Ring_Orange(const uint32_t r, const uint32_t g, const uint32_t b) {
  return r > 170 && g > 80 && g < 160 && b < 80;
}
bool Ring_Blue(const uint32_t r, const uint32_t g, const uint32_t b) { return b > 180 && r < 110 && g < 160; }

class Ground_Bars : public Program_Run {
 protected:
  // Basic Economy with its Peasant 101 at 10 of its 30 hit points and half
  // charged, saved beside the data as "Save_Games\\Bars.lvl".
  void Write_Level() {
    std::string level = Packed_Text(L"Save_Games\\Basic Economy.lvl");
    const std::string peasant = "CHARACTER 101 \"Peasant\"";
    const size_t at = level.find(peasant);
    ASSERT_NE(at, std::string::npos);
    level.insert(at + peasant.size(),
                 "\nITEM \"Hit Points\" 10\nITEM \"Charge Bar\" 15\nITEM \"Charge Bar Capacity\" 30");
    std::filesystem::create_directories(area.path / "saved" / "Save_Games");
    std::ofstream(area.path / "saved" / "Save_Games" / "Bars.lvl", std::ios::binary) << level;
  }
};

TEST_F(Ground_Bars, Chosen_Peasants_Stand_In_Their_Health_Rings_And_The_Players_Charged_One_In_Its_Charge_Ring) {
  ASSERT_NO_FATAL_FAILURE(Write_Level());
  const Run_Result run = Run({"--level", "Save_Games\\Bars.lvl", "--script", Script("game_ground_bars.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  const auto count = [this](const char *name, bool (*test)(uint32_t, uint32_t, uint32_t)) {
    Picture picture;
    EXPECT_TRUE(Read_Stored_Png(In_Area(name), picture.width, picture.height, picture.pixels)) << name;
    if (picture.pixels.size() != 640u * 480u) {
      ADD_FAILURE() << name;
      return -1;
    }
    // The ground round the three Peasants the box takes.
    return picture.Count(300, 150, 460, 250, test);
  };
  for (const auto test : {Ring_Green, Ring_Orange, Ring_Blue}) {
    EXPECT_EQ(count("bars_none.png", test), 0);
    EXPECT_EQ(count("bars_deselected.png", test), 0);
  }
  // Two whole green rings; the hurt one's orange arc and its blue one.
  EXPECT_GT(count("bars_selected.png", Ring_Green), 20);
  EXPECT_GT(count("bars_selected.png", Ring_Orange), 2);
  EXPECT_GT(count("bars_selected.png", Ring_Blue), 2);
}

}  // namespace

}  // namespace game_hud_program_test
