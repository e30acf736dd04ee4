#include "Network_Program.h"
#include "Program_Run.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace network_program_test {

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
      Run({"--level", LEVEL, "--unit-report", "2", "--command-move", "100,80", "--frames", "2000"});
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


// Near-white pixels in the band at the foot of the screen where the paused
// game says so.
uint32_t White_In_Paused_Band(const std::string &path) {
  const int64_t white = Count_Screen_Pixels(path, 160, 376, 480, 410, [](const uint32_t pixel) {
    return (pixel & 0xFF) > 230 && ((pixel >> 8) & 0xFF) > 230 && ((pixel >> 16) & 0xFF) > 230;
  });
  return static_cast<uint32_t>(std::max<int64_t>(white, 0));
}

// Pixels of exactly the colour (0xRRGGBB) in the rectangle [x0, x1) x
// [y0, y1) of a 640 x 480 picture.
uint32_t Pixels_Of_Colour(const std::string &path, const uint32_t colour, const uint32_t x0, const uint32_t y0,
                          const uint32_t x1, const uint32_t y1) {
  const int64_t found = Count_Screen_Pixels(path, x0, y0, x1, y1, [colour](const uint32_t pixel) {
    return (pixel & 0xFFFFFFu) == colour;
  });
  return static_cast<uint32_t>(std::max<int64_t>(found, 0));
}

size_t Count(const std::string &output, const std::string &line) {
  size_t count = 0;
  for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) {
    ++count;
  }
  return count;
}

// Two programs over 127.0.0.1: the host and the guest meet in their lobbies,
// chat, choose colours, get ready, and the host starts the two-player map;
// the guest's scripted move walks its units, and both report them alike.
TEST(Network_Program, A_Hosted_Game_And_A_Joined_One_Load_The_Same_Level_And_See_The_Guests_Units_Walk) {
  Network_Program host;
  Network_Program guest;
  guest.Set_Network_Name("Guest");
  host.Start({"-host", "1", "--script", Script("net_host_two_players.txt"), "--unit-report", "1"});
  guest.Start({"-connect", "127.0.0.1", "--script", Script("net_guest_two_players.txt"), "--unit-report", "1",
               "--command-move", "70,75"});
  const Run_Result &guestRun = guest.Wait();
  const Run_Result &hostRun = host.Wait();
  ASSERT_EQ(0, hostRun.status) << hostRun.output;
  ASSERT_EQ(0, guestRun.status) << guestRun.output;

  EXPECT_NE(hostRun.output.find("net hosting \"Lakes Game\" players 2\n"), std::string::npos) << hostRun.output;
  EXPECT_NE(guestRun.output.find("net joined \"Lakes Game\"\n"), std::string::npos) << guestRun.output;
  // The command line's search gave up on nothing once it had joined.
  EXPECT_EQ(guestRun.output.find("no game answered"), std::string::npos) << guestRun.output;
  for (const Run_Result *run : {&hostRun, &guestRun}) {
    // Both lobbies list both names, and the chat line shows on both.
    EXPECT_NE(run->output.find("lobby player 0 "), std::string::npos) << run->output;
    EXPECT_NE(run->output.find("Hostess\"\n"), std::string::npos) << run->output;
    EXPECT_NE(run->output.find(" \"Guest\"\n"), std::string::npos) << run->output;
    EXPECT_NE(run->output.find("lobby chat \"Guest\" \"Ready to play\"\n"), std::string::npos) << run->output;
    const size_t start = run->output.find("game start ");
    ASSERT_NE(start, std::string::npos) << run->output;
    EXPECT_TRUE(run->output.substr(start, run->output.find('\n', start) - start).ends_with("\\2 Player Lakes.lvl"))
        << run->output;
    EXPECT_EQ(2u, Count(run->output, " ready\n")) << run->output;
    EXPECT_NE(run->output.find("game begun\n"), std::string::npos) << run->output;
  }
  const int32_t moved = Units_Moved(guestRun.output);
  ASSERT_GT(moved, 0) << guestRun.output;
  EXPECT_NE(hostRun.output.find("net left "), std::string::npos) << hostRun.output;
  // After the chat window the host's P paused the game.
  EXPECT_GT(White_In_Paused_Band(host.In_Area("paused.png")), White_In_Paused_Band(host.In_Area("playing.png")) + 20);
  // The chat window at 640 x 480 lists its one recipient, the guest, in the
  // column along its right side: a ticked square (orange inside) and
  // beside it, inside the window, the name's letters in the text's gold,
  // with no orange there (the square stretched into a bar over the name).
  const std::string chat = host.In_Area("chat.png");
  const uint32_t TICKED_ORANGE = 0xFE8432u;
  const uint32_t NAME_GOLD = 0xE5BD01u;
  EXPECT_GT(Pixels_Of_Colour(chat, TICKED_ORANGE, 402, 44, 428, 73), 100u);
  EXPECT_EQ(Pixels_Of_Colour(chat, TICKED_ORANGE, 430, 44, 627, 73), 0u);
  EXPECT_GT(Pixels_Of_Colour(chat, NAME_GOLD, 430, 44, 627, 73), 10u);

  // The host's server and the guest's replicas report every unit at the
  // same place at the same game time. The guest's units walk towards the
  // point; the slots are dealt at random, so from the far base the walk
  // outlasts the guest's run, and only the approach is asked for.
  const auto hostUnits = Unit_Lines(hostRun.output);
  const auto guestUnits = Unit_Lines(guestRun.output);
  ASSERT_FALSE(guestUnits.empty()) << guestRun.output;
  int32_t approached = 0;
  for (const auto &[id, seen] : guestUnits) {
    if (Distance(seen.front(), 70.0f, 75.0f) - Distance(seen.back(), 70.0f, 75.0f) > 5.0f) {
      ++approached;
    }
    const auto onHost = hostUnits.find(id);
    ASSERT_NE(onHost, hostUnits.end()) << id;
    int32_t compared = 0;
    for (const Unit_Sighting &guestSeen : seen) {
      for (const Unit_Sighting &hostSeen : onHost->second) {
        if (std::abs(hostSeen.seconds - guestSeen.seconds) < 0.05) {
          ++compared;
          EXPECT_LT(Distance(hostSeen, guestSeen.x, guestSeen.z), 1.0f) << id << " at " << guestSeen.seconds;
        }
      }
    }
    EXPECT_GE(compared, 2) << id;
  }
  EXPECT_EQ(approached, moved) << guestRun.output;
}

// In a network game the human players' names and scores stand above the
// bottom-right panel, each in the player's colour; F5 takes them away.
// The host's score list: both players, each on a line of its own in its
// colour, until F5 hides it. Meanwhile the host is stopped for a while: the guest, whose
// clock then waits for frames, shows the disconnection icon, and hides it
// once the frames come again.
TEST(Network_Program, The_Score_List_Shows_Both_Players_Apart_Until_F5_Hides_It_And_A_Silent_Host_Shows_The_Guest_Its_Icon) {
  Network_Program host;
  Network_Program guest;
  guest.Set_Network_Name("Guest");
  host.Start({"-host", "1", "--script", Script("net_host_score_list.txt")});
  guest.Start({"-connect", "127.0.0.1", "--script", Script("net_guest_disconnection.txt")});
  // The guest photographs the game running, then again after a pause of
  // many frames, during which the host is stopped.
  bool stopped = false;
  if (guest.Wait_For_File("guest_live.png", 120)) {
    stopped = host.Signal(SIGSTOP);
    EXPECT_TRUE(guest.Wait_For_File("guest_silent.png", 60));
    EXPECT_TRUE(host.Signal(SIGCONT));
  }
  EXPECT_TRUE(stopped);
  const Run_Result &guestRun = guest.Wait();
  const Run_Result &hostRun = host.Wait();
  ASSERT_EQ(0, hostRun.status) << hostRun.output;
  ASSERT_EQ(0, guestRun.status) << guestRun.output;
  // The colours the level gives its two slots (indices 1 and 2 of the
  // player colour table), one the host's and one the guest's, as names are
  // written: the dark blue lifted so that it reads on the ground.
  const uint32_t colours[] = {0x6E6EC7u, 0xD1D319u};
  struct Found {
    int32_t count = 0;
    double meanY = 0.0;
    uint32_t lowest = 0;
  };
  const auto find = [](const std::string &path, const uint32_t left, const uint32_t top, const uint32_t right,
                       const uint32_t bottom, const std::function<bool(uint32_t)> &test) {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(Read_Stored_Png(path, width, height, pixels)) << path;
    Found found;
    if (width != 640 || height != 480) {
      return found;
    }
    for (uint32_t y = top; y < bottom; ++y) {
      for (uint32_t x = left; x < right; ++x) {
        if (test(pixels[y * width + x] & 0xFFFFFFu)) {
          ++found.count;
          found.meanY += static_cast<double>(y);
          found.lowest = std::max(found.lowest, y);
        }
      }
    }
    found.meanY = found.count > 0 ? found.meanY / found.count : 0.0;
    return found;
  };
  // The letters are smoothed at their edges, so only their cores keep the
  // colour exactly.
  Found shown[2];
  for (int i = 0; i < 2; ++i) {
    const auto colour = [&colours, i](const uint32_t rgb) { return rgb == colours[i]; };
    shown[i] = find(host.In_Area("scores_on.png"), 160, 360, 480, 480, colour);
    EXPECT_GT(shown[i].count, 10) << std::hex << colours[i];
    // Whole letters: none runs into the screen's last rows.
    EXPECT_LT(shown[i].lowest, 476u) << std::hex << colours[i];
    EXPECT_EQ(find(host.In_Area("scores_off.png"), 160, 360, 480, 480, colour).count, 0) << std::hex << colours[i];
  }
  // Each player's line is a line of its own in that player's colour.
  EXPECT_GT(std::abs(shown[0].meanY - shown[1].meanY), 5.0);

  // The icon's red disc right of the view, a little below the top panel.
  const auto red = [](const uint32_t rgb) {
    return (rgb >> 16) > 180 && ((rgb >> 8) & 0xFF) < 80 && (rgb & 0xFF) < 80;
  };
  EXPECT_EQ(find(guest.In_Area("guest_live.png"), 563, 96, 608, 144, red).count, 0);
  EXPECT_GT(find(guest.In_Area("guest_silent.png"), 563, 96, 608, 144, red).count, 400);
  EXPECT_EQ(find(guest.In_Area("guest_again.png"), 563, 96, 608, 144, red).count, 0);
}

TEST(Network_Program, A_Dedicated_Host_Serves_The_Guest_Without_Playing_And_Its_Shutdown_Ends_The_Game) {
  Network_Program host;
  Network_Program guest;
  guest.Set_Network_Name("Guest");
  host.Start({"-host", "1", "--script", Script("net_host_dedicated.txt")});
  guest.Start({"-connect", "127.0.0.1", "--script", Script("net_guest_dedicated.txt")});
  const Run_Result &guestRun = guest.Wait();
  const Run_Result &hostRun = host.Wait();
  ASSERT_EQ(0, hostRun.status) << hostRun.output;
  ASSERT_EQ(0, guestRun.status) << guestRun.output;
  EXPECT_NE(hostRun.output.find("dedicated 2 players\n"), std::string::npos) << hostRun.output;
  EXPECT_EQ(hostRun.output.find("game begun"), std::string::npos) << hostRun.output;
  EXPECT_NE(guestRun.output.find("game begun\n"), std::string::npos) << guestRun.output;
  EXPECT_NE(guestRun.output.find("game end\n"), std::string::npos) << guestRun.output;
}

TEST(Network_Program, Cancel_On_The_Host_Configuration_Asks_And_Yes_Ends_The_Program) {
  Network_Program host;
  host.Start({"-host", "1", "--script", Script("net_host_cancel_exits.txt")});
  const Run_Result &run = host.Wait();
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_EQ(run.output.find("script: "), std::string::npos) << run.output;
}

}  // namespace

}  // namespace network_program_test
