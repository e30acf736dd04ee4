#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The program driving games by its options: the unit report and the
// scripted move in a single-player level, and the way into network play
// from the command line.

namespace {

const char *const LEVEL = "Save_Games\\Basic Economy.lvl";

struct Unit_Sighting {
  double seconds;
  float x;
  float z;
};

// Every "unit" line by unit id, in the order printed; a line that is not
// of the report's form (two decimals, a whole id) fails the test.
std::map<int32_t, std::vector<Unit_Sighting>> Unit_Lines(const std::string &output) {
  std::map<int32_t, std::vector<Unit_Sighting>> units;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("unit ", 0) != 0) {
      continue;
    }
    Unit_Sighting seen{};
    int32_t id = 0;
    if (std::sscanf(line.c_str(), "unit %lf %d %f %f", &seen.seconds, &id, &seen.x, &seen.z) != 4) {
      ADD_FAILURE() << line;
      continue;
    }
    char again[128];
    std::snprintf(again, sizeof again, "unit %.2f %d %.2f %.2f", seen.seconds, id, static_cast<double>(seen.x),
                  static_cast<double>(seen.z));
    EXPECT_EQ(line, again);
    units[id].push_back(seen);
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

// One program of a network game: its own data area and settings folder,
// run on a thread of its own so that two play at once.
class Network_Program {
 public:
  Network_Program() {
    std::filesystem::copy_file(std::filesystem::path(QV_DEFAULT_DATA_DIR) / "data.pmp", area.path / "data.pmp");
    std::filesystem::create_directories(area.path / "settings");
  }
  void Start(const std::vector<std::string> &arguments) {
    runner = std::thread([this, arguments] {
      std::string command = "cd " + Quoted(area.path.string()) +
                            " && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null QUELLVANE_CONFIG_DIR=" +
                            Quoted((area.path / "settings").string()) + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                            Quoted(QUELLVANE_PROGRAM) + " --data " + Quoted(area.path.string());
      for (const std::string &argument : arguments) {
        command += " " + Quoted(argument);
      }
      command += " 2>&1";
      FILE *const pipe = popen(command.c_str(), "r");
      if (pipe == nullptr) {
        return;
      }
      char buffer[4096];
      size_t read = 0;
      while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, read);
      }
      const int status = pclose(pipe);
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
  }
  const Run_Result &Wait() {
    if (runner.joinable()) {
      runner.join();
    }
    return result;
  }
  ~Network_Program() { Wait(); }

 private:
  Temp_Directory area;
  std::thread runner;
  Run_Result result;
};

TEST(Network_Program, Cancel_On_The_Host_Configuration_Asks_And_Yes_Ends_The_Program) {
  Network_Program host;
  host.Start({"-host", "1", "--script", Script("net_host_cancel_exits.txt")});
  const Run_Result &run = host.Wait();
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_EQ(run.output.find("script: "), std::string::npos) << run.output;
}

}  // namespace
