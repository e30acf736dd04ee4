#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace settings_pause_program_test {

namespace {

// The settings button of a single-player game opens the settings over the
// game, which waits until they close: of the time since the game began
// (the frame report) the game's own clock (the unit report's last second)
// misses at least half of the 400 frames the script keeps the settings
// open, and it runs on after them.
TEST_F(Program_Run, The_Settings_Button_Holds_A_Single_Player_Game_Until_The_Settings_Close) {
  const Run_Result run = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("game_settings_pause.txt"), "--unit-report", "1", "--frames", "1000"});
  ASSERT_EQ(0, run.status) << run.output;
  std::istringstream lines(run.output);
  double lastGameSecond = -1.0;
  unsigned frames = 0;
  unsigned elapsedMs = 0;
  for (std::string line; std::getline(lines, line);) {
    double seconds = 0.0;
    if (std::sscanf(line.c_str(), "unit %lf", &seconds) == 1 && seconds > lastGameSecond) {
      lastGameSecond = seconds;
    }
    std::sscanf(line.c_str(), "frames %u in %u ms", &frames, &elapsedMs);
  }
  ASSERT_GT(frames, 400u) << run.output;
  const double settingsMs = 400.0 * elapsedMs / frames;
  EXPECT_LT(1000.0 * lastGameSecond + 0.5 * settingsMs, static_cast<double>(elapsedMs)) << run.output;
  // The game runs on after the settings: well past its first seconds.
  EXPECT_GT(lastGameSecond, 5.0);
}

}  // namespace

}  // namespace settings_pause_program_test
