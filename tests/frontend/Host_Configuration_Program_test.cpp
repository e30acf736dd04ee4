#include "Program_Run.h"
#include "Stored_Png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host_configuration_program_test {

namespace {

// UTF-16LE bytes of an ASCII text, as the settings keep a typed name.
std::string Utf16le(const std::string &ascii) {
  std::string bytes;
  for (const char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Hosting from the command line, in the program: the game is hosted for the
// host and one client, the two-player demo map is offered and chosen, and
// Cancel's question ends the program with a success status.
TEST_F(Program_Run, HostingFromTheCommandLineHostsChoosesTheMapAndEndsOnYes) {
  const Run_Result run = Run({"-host", "1", "--script", Script("host_choose_map_and_exit.txt")});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("net hosting \"Lakes\" players 2\n"), std::string::npos) << run.output;
  const platform::Registry store = Settings();
  std::string map;
  EXPECT_TRUE(store.Query_Binary("Software\\Pelmarsh\\Quellvane", "Last Multiplayer Map", map));
  EXPECT_EQ(map, Utf16le("Lakes (2)"));
  uint32_t maxPlayers = 0;
  EXPECT_TRUE(store.Query_Dword("Software\\Pelmarsh\\Quellvane\\Network", "MaxPlayers", maxPlayers));
  EXPECT_EQ(maxPlayers, 1u);
}

// Host Game from the menus with fresh settings hosts for three players:
// the lobby offers the demo's maps for three and more, and the three-player
// one starts.
TEST_F(Program_Run, Host_Game_From_Fresh_Settings_Offers_A_Map_And_Starts_It) {
  const Run_Result run = Run({"--script", Script("host_menus_three_players.txt")});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("net hosting \"Plateau\" players 3\n"), std::string::npos) << run.output;
  const size_t started = run.output.find("game start save_games\\3 Player Plateau.lvl\n");
  ASSERT_NE(started, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("game begun\n", started), std::string::npos) << run.output;
  Expect_Picture(In_Area("three_player_maps.png"));
  Expect_Picture(In_Area("three_player_game.png"));
}

// The light pixels of a picture's rectangle (right and bottom excluded):
// text on a list's dark ground.
int32_t Light_Pixels(const std::string &path, const uint32_t left, const uint32_t top, const uint32_t right,
                     const uint32_t bottom) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  EXPECT_TRUE(Read_Stored_Png(path, width, height, pixels)) << path;
  int32_t count = 0;
  for (uint32_t y = top; y < bottom && y < height; ++y) {
    for (uint32_t x = left; x < right && x < width; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
      count += ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 200 ? 1 : 0;
    }
  }
  return count;
}

// Hosting for more players than any map seats leaves the list empty, and a
// text in its place says so; OK and the lobby's Cancel lead back.
TEST_F(Program_Run, A_Player_Count_No_Map_Seats_Is_Told_Beside_The_Empty_Map_List) {
  const Run_Result run = Run({"-host", "4", "--script", Script("host_no_map_for_count.txt")});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("net hosting \"Crowd\" players 5\n"), std::string::npos) << run.output;
  // The list's area, left of the preview: lines of light text.
  EXPECT_GT(Light_Pixels(In_Area("no_map_for_count.png"), 30, 90, 450, 220), 1000);
}

}  // namespace

}  // namespace host_configuration_program_test
