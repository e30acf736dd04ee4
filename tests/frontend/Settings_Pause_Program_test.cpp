#include "Program_Run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace settings_pause_program_test {

namespace {

using Clock = std::chrono::steady_clock;

// How long the test keeps the settings open, by its own clock.
constexpr std::chrono::seconds HOLD(4);
// How late the test may read a line the program wrote before the settings
// showed, or the game's clock may still pass a report as they open.
constexpr std::chrono::milliseconds SLACK(1500);

// A unit report line's game time, and when the test read it.
struct Report {
  Clock::time_point read;
  double second = 0.0;
};

// The latest game time reported among the lines read before the moment;
// -1 without any.
double Last_Second_Before(const std::vector<Report> &reports, const Clock::time_point moment) {
  double last = -1.0;
  for (const Report &report : reports) {
    if (report.read < moment && report.second > last) {
      last = report.second;
    }
  }
  return last;
}

// The settings button of a single-player game opens the settings over the
// game, which waits until they close: while the test holds them open for
// four seconds of its own clock no report of a later game time comes, and
// once they close the game runs on.
TEST_F(Program_Run, The_Settings_Button_Holds_A_Single_Player_Game_Until_The_Settings_Close) {
  std::atomic<bool> ended{false};
  Clock::time_point opened{};
  Clock::time_point closing{};
  std::thread holder([&] {
    while (!ended && !std::filesystem::exists(In_Area("settings_open.png"))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended) {
      return;
    }
    opened = Clock::now();
    std::this_thread::sleep_for(HOLD);
    closing = Clock::now();
    std::ofstream(In_Area("settings_may_close")) << "close\n";
  });
  std::string output;
  std::vector<Report> reports;
  FILE *const pipe = popen(Command({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                                    Script("game_settings_pause.txt"), "--unit-report", "0.5"})
                               .c_str(),
                           "r");
  int status = -1;
  if (pipe != nullptr) {
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
      output += line;
      double second = 0.0;
      if (std::sscanf(line, "unit %lf", &second) == 1) {
        reports.push_back({Clock::now(), second});
      }
    }
    status = pclose(pipe);
  }
  ended = true;
  holder.join();
  ASSERT_EQ(0, status) << output;
  ASSERT_NE(Clock::time_point{}, closing) << output;

  const double atOpening = Last_Second_Before(reports, opened + SLACK);
  EXPECT_GE(atOpening, 2.0) << output;
  EXPECT_EQ(atOpening, Last_Second_Before(reports, closing)) << output;
  // Three seconds of game after the settings, reported each half second.
  EXPECT_GE(Last_Second_Before(reports, Clock::time_point::max()), atOpening + 2.5) << output;
}

}  // namespace

}  // namespace settings_pause_program_test
