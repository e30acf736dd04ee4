#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The program driving games by its options: the unit report and the
// scripted move, in a single-player level and between two programs over
// the loopback network.

namespace {

const char *const LEVEL = "Save_Games\\Basic Economy.lvl";

struct Unit_Sighting {
  double seconds;
  float x;
  float z;
};

// Every "unit" line by unit id, in the order printed; a line that is not
// of the report's form fails the test.
std::map<int32_t, std::vector<Unit_Sighting>> Unit_Lines(const std::string &output) {
  static const std::regex form(R"(unit \d+\.\d\d \d+ -?\d+\.\d\d -?\d+\.\d\d)");
  std::map<int32_t, std::vector<Unit_Sighting>> units;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("unit ", 0) != 0) {
      continue;
    }
    EXPECT_TRUE(std::regex_match(line, form)) << line;
    Unit_Sighting seen{};
    int32_t id = 0;
    if (std::sscanf(line.c_str(), "unit %lf %d %f %f", &seen.seconds, &id, &seen.x, &seen.z) == 4) {
      units[id].push_back(seen);
    }
  }
  return units;
}

// The n of "command move <n> units"; -1 without the line.
int32_t Units_Moved(const std::string &output) {
  const size_t at = output.find("command move ");
  int32_t units = -1;
  return at != std::string::npos && std::sscanf(output.c_str() + at, "command move %d units", &units) == 1 ? units
                                                                                                          : -1;
}

float Distance(const Unit_Sighting &seen, const float x, const float z) { return std::hypot(seen.x - x, seen.z - z); }

TEST_F(Program_Run, A_Single_Player_Game_Reports_Its_Units_Each_Interval_And_The_Scripted_Move_Walks_The_Players_Own) {
  const Run_Result run =
      Run({"--level", LEVEL, "--unit-report", "2", "--command-move", "100,80", "--frames", "400"});
  ASSERT_EQ(0, run.status) << run.output;
  const int32_t moved = Units_Moved(run.output);
  ASSERT_GT(moved, 0) << run.output;
  // The move went after the game had begun.
  EXPECT_LT(run.output.find("game begun\n"), run.output.find("command move ")) << run.output;

  const auto units = Unit_Lines(run.output);
  ASSERT_FALSE(units.empty()) << run.output;
  int32_t arrived = 0;
  for (const auto &[id, sightings] : units) {
    ASSERT_GE(sightings.size(), 3u) << id;
    // The first at once, the next ones as game time passes each multiple
    // of two seconds, once each.
    EXPECT_LT(sightings.front().seconds, 0.5) << id;
    for (size_t i = 1; i < sightings.size(); ++i) {
      EXPECT_GE(sightings[i].seconds, 2.0 * static_cast<double>(i) - 0.005) << id << " #" << i;
      EXPECT_GT(sightings[i].seconds - sightings[i - 1].seconds, 1.0) << id << " #" << i;
    }
    if (Distance(sightings.back(), 100.0f, 80.0f) < 8.0f && Distance(sightings.front(), 100.0f, 80.0f) > 8.0f) {
      ++arrived;
    }
  }
  // The Peasants stood in a column at x 77.5 and walk to the point.
  EXPECT_GE(arrived, 3) << run.output;
  EXPECT_LE(arrived, moved) << run.output;
}

}  // namespace
