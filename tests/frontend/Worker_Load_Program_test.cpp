#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace worker_load_program_test {

// What a gathering Peasant carries, as the information panel prints it
// beside its icons on Basic Economy at 640 x 480.

namespace {

constexpr uint32_t WIDTH = 640;
constexpr uint32_t HEIGHT = 480;
constexpr int32_t PICTURES = 24;

// The numbers start right of the icons; two digits end well before the
// Peasant's portrait.
constexpr int32_t NUMBER_LEFT = 22;
constexpr int32_t NUMBER_RIGHT = 48;

struct Number_Row {
  const char *name;
  int32_t top;
  int32_t bottom;
};
constexpr Number_Row FOOD{"food", 407, 419};
constexpr Number_Row WOOD{"wood", 419, 431};
constexpr Number_Row GOLD{"gold", 431, 443};
constexpr Number_Row STONE{"stone", 443, 455};

// The numbers are white; the world shows through the panel round them.
bool Light(const uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 200;
}

struct Picture {
  std::vector<uint32_t> pixels;

  // The same number: its white pixels are the other picture's.
  bool Same_Row(const Picture &other, const Number_Row &row) const {
    for (int32_t y = row.top; y < row.bottom; ++y) {
      for (int32_t x = NUMBER_LEFT; x < NUMBER_RIGHT; ++x) {
        const size_t at = static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x);
        if (Light(pixels[at]) != Light(other.pixels[at])) {
          return false;
        }
      }
    }
    return true;
  }
};

TEST_F(Program_Run, A_Peasant_Sent_To_Dig_Gold_Shows_The_Gold_He_Carries_And_No_Other_Load_On_The_Panel) {
  const Run_Result run =
      Run({"--level", "Save_Games\\Basic Economy.lvl", "--script", Script("game_worker_load.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  const auto load = [this](const std::string &name, Picture &picture) {
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(Read_Stored_Png(In_Area(name), width, height, picture.pixels)) << name;
    ASSERT_EQ(width, WIDTH) << name;
    ASSERT_EQ(height, HEIGHT) << name;
  };
  Picture idle;
  ASSERT_NO_FATAL_FAILURE(load("load_idle.png", idle));
  int32_t carrying = 0;
  for (int32_t i = 1; i <= PICTURES; ++i) {
    const std::string name = std::string("load_") + (i < 10 ? "0" : "") + std::to_string(i) + ".png";
    Picture later;
    ASSERT_NO_FATAL_FAILURE(load(name, later));
    // The other loads stay at the idle picture's 0.
    for (const Number_Row &row : {FOOD, WOOD, STONE}) {
      EXPECT_TRUE(later.Same_Row(idle, row)) << name << ": " << row.name;
    }
    carrying += later.Same_Row(idle, GOLD) ? 0 : 1;
  }
  // The Peasant carries gold from the first blow at the deposit until he
  // hands it in at the Manor: some pictures show a number other than 0.
  EXPECT_GT(carrying, 0);
}

}  // namespace

}  // namespace worker_load_program_test
