#include "Program_Run.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace full_screen_program_test {

namespace {

constexpr const char *LEVEL = "Save_Games\\Basic Economy.lvl";

// The minimap's square in the frame, and the least a channel of its camera
// arrow's pixels holds: the arrow is the only white drawn there.
constexpr uint32_t MINIMAP_LEFT = 505;
constexpr uint32_t MINIMAP_TOP = 345;
constexpr uint32_t MINIMAP_RIGHT = 635;
constexpr uint32_t MINIMAP_BOTTOM = 475;
constexpr uint32_t ARROW_CHANNEL = 236;
// Fewer minimap pixels than a flight of 1.5 seconds moves the arrow (about
// 15 on either axis).
constexpr double LEAST_FLIGHT = 6.0;

struct Arrow {
  double x = 0.0;
  double y = 0.0;
};

// The middle of the camera arrow on the minimap of a frame the game wrote.
::testing::AssertionResult Camera_Arrow(const std::string &path, Arrow &out) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  if (!Read_Stored_Png(path, width, height, pixels) || width != 640 || height != 480) {
    return ::testing::AssertionFailure() << path << " is no 640 x 480 frame";
  }
  double sumX = 0.0;
  double sumY = 0.0;
  uint32_t count = 0;
  for (uint32_t y = MINIMAP_TOP; y < MINIMAP_BOTTOM; ++y) {
    for (uint32_t x = MINIMAP_LEFT; x < MINIMAP_RIGHT; ++x) {
      const uint32_t pixel = pixels[size_t{y} * width + x];
      if (((pixel >> 16) & 0xFF) >= ARROW_CHANNEL && ((pixel >> 8) & 0xFF) >= ARROW_CHANNEL &&
          (pixel & 0xFF) >= ARROW_CHANNEL) {
        sumX += x;
        sumY += y;
        ++count;
      }
    }
  }
  if (count < 50) {
    return ::testing::AssertionFailure() << path << " shows no camera arrow on the minimap";
  }
  out = {sumX / count, sumY / count};
  return ::testing::AssertionSuccess();
}

class Full_Screen_Program : public Program_Run {
 protected:
  // The level in full screen (the settings' default) on a desktop of the
  // size, run by pointer/full_screen_session.sh: the real pointer clicks at
  // (beginX, beginY) of the screen, where the welcome's Begin shows, then
  // goes to each edge in turn. The run ends only if the click pressed
  // Begin; each edge must carry the camera its way.
  void Play(const int32_t screenWidth, const int32_t screenHeight, const int32_t beginX, const int32_t beginY) {
    if (Run_Shell("command -v Xvfb && command -v xdotool && command -v openbox").status != 0) {
      GTEST_SKIP() << "needs Xvfb, xdotool and openbox (scripts/setup installs them)";
    }
    const std::string session = std::string(QV_FRONTEND_SCRIPTS_DIR) + "/../pointer/full_screen_session.sh";
    const Run_Result run = Run_Shell(
        "cd " + Quoted(area.path.string()) + " && sh " + Quoted(session) + " " + std::to_string(screenWidth) + "x" +
        std::to_string(screenHeight) + " " + std::to_string(beginX) + " " + std::to_string(beginY) +
        " env SDL_VIDEODRIVER=x11 QUELLVANE_CONFIG_DIR=" + Quoted(Settings_Folder()) +
        " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " + Quoted(QUELLVANE_PROGRAM) + " --data " +
        Quoted(area.path.string()) + " --start-game " + Quoted(LEVEL) + " --script " +
        Quoted(Script("full_screen_click_and_edges.txt")) + " 2>&1");
    if (run.status == 77) {
      GTEST_SKIP() << run.output;
    }
    ASSERT_EQ(0, run.status) << run.output;

    // The level's camera faces the minimap's top right corner: forward
    // carries the arrow up and to the right, left up and to the left.
    struct Edge {
      const char *name;
      double x;
      double y;
    };
    const Edge edges[] = {{"top", 1.0, -1.0}, {"left", -1.0, -1.0}, {"right", 1.0, 1.0}, {"bottom", -1.0, 1.0}};
    for (const Edge &edge : edges) {
      Arrow from;
      Arrow to;
      ASSERT_TRUE(Camera_Arrow(In_Area(std::string(edge.name) + "_from.png"), from));
      ASSERT_TRUE(Camera_Arrow(In_Area(std::string(edge.name) + ".png"), to));
      const double dx = to.x - from.x;
      const double dy = to.y - from.y;
      const double along = (dx * edge.x + dy * edge.y) / std::sqrt(2.0);
      const double across = (dx * edge.y - dy * edge.x) / std::sqrt(2.0);
      EXPECT_GT(along, LEAST_FLIGHT) << edge.name << ": the arrow moved " << dx << ", " << dy;
      EXPECT_LT(std::fabs(across), along / 2.0) << edge.name << ": the arrow moved " << dx << ", " << dy;
    }
  }
};

}  // namespace

// The frame's 640 x 480 doubled fills the width, with bars of 32 pixels
// above and below; Begin's point (313, 354) of the frame shows at
// (627, 741).
TEST_F(Full_Screen_Program, On_A_5_By_4_Desktop_A_Click_Lands_On_What_Is_Drawn_And_Each_Screen_Edge_Scrolls) {
  Play(1280, 1024, 627, 741);
}

// The frame scaled by 2.25 fills the height, with bars of 240 pixels
// beside it; Begin's point shows at (945, 797).
TEST_F(Full_Screen_Program, On_A_Wide_Desktop_A_Click_Lands_On_What_Is_Drawn_And_Each_Screen_Edge_Scrolls) {
  Play(1920, 1080, 945, 797);
}

}  // namespace full_screen_program_test
