#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace game_commands_program_test {

// A new player on Basic Economy, driven through the game window: selecting,
// grouping and walking the Peasants, founding a building from their panel
// and moving the camera on the minimap. What happened shows in the save the
// program writes on exit.

namespace {

const char *const LEVEL = "Save_Games\\Basic Economy.lvl";
const int32_t HUMAN_PLAYER = 11;
const int32_t MANOR = 100;
// The Farm Foundation the level's own workers raise.
const int32_t FARM = 130;
const int32_t PEASANTS[] = {101, 102, 103};

struct Ground_Point {
  float x = 0.0f;
  float z = 0.0f;
};

// The lines of one object's block in a save, its END line excluded; empty
// when the save has no such block.
std::string Block_Of(const std::string &save, const std::string &kind, const int32_t id) {
  const std::string opening = kind + " " + std::to_string(id) + " ";
  const size_t at = save.find(opening);
  if (at == std::string::npos) {
    return {};
  }
  const size_t end = save.find("END_" + opening, at);
  return save.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The first POSITION line of a block, as a point on the ground.
bool Position_In(const std::string &block, Ground_Point &point) {
  const size_t at = block.find("POSITION ");
  float y = 0.0f;
  return at != std::string::npos && std::sscanf(block.c_str() + at, "POSITION %f %f %f", &point.x, &y, &point.z) == 3;
}

// The members of a numbered selection group in the client state.
std::set<int32_t> Group_Members(const std::string &save, const int32_t number) {
  std::set<int32_t> members;
  const size_t at = save.find("\nGROUP " + std::to_string(number) + " ");
  if (at == std::string::npos) {
    return members;
  }
  std::istringstream line(save.substr(at + 1, save.find('\n', at + 1) - at - 1));
  std::string keyword;
  int32_t read = 0;
  int32_t count = 0;
  line >> keyword >> read >> count;
  for (int32_t i = 0, id = 0; i < count && line >> id; ++i) {
    members.insert(id);
  }
  return members;
}

float Distance(const Ground_Point &a, const Ground_Point &b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The groups of the scripts that drag a box from the grass by the two
// lower Peasants (101 and 102) and let it go over the minimap, then click
// the upper one (103). Group 2, the box, holds those two and not the upper
// one (a Peasant the level walks past the box may be in it too); group 3,
// the click after it, holds the upper one alone.
void Expect_Box_Over_Minimap_Selected_The_Lower_Peasants(const std::string &save) {
  const std::set<int32_t> boxed = Group_Members(save, 2);
  EXPECT_TRUE(boxed.contains(101) && boxed.contains(102)) << save;
  EXPECT_FALSE(boxed.contains(103)) << save;
  EXPECT_EQ(std::set<int32_t>{103}, Group_Members(save, 3)) << save;
}

// Waits for the command panel to hand its cursor commands to the game
// window, and for a selection changed by mouse or digit to rebuild the panel.
TEST_F(Program_Run, A_Box_Selects_The_Peasants_Their_Group_Comes_Back_And_A_Right_Click_Walks_Them_There) {
  const Run_Result run =
      Run({"--start-game", LEVEL, "--script", Script("game_select_group_and_move.txt"), "--save-on-exit", "moved"});
  ASSERT_EQ(0, run.status) << run.output;
  const std::string save = Read_File(area.path / "saved" / "Save_Games" / "moved.sav");
  ASSERT_FALSE(save.empty()) << run.output;

  // The box round the three; a worker the level walks through it meanwhile
  // (on a slow machine more game time goes by before the box) may be in it too.
  const std::set<int32_t> grouped = Group_Members(save, 1);
  for (const int32_t id : PEASANTS) {
    EXPECT_TRUE(grouped.contains(id)) << id << "\n" << save;
  }
  for (const int32_t id : grouped) {
    EXPECT_FALSE(Block_Of(save, "CHARACTER", id).empty()) << id << "\n" << save;
  }
  Expect_Box_Over_Minimap_Selected_The_Lower_Peasants(save);

  // Only the group brought back by its digit can have been walked, since
  // the click on bare grass emptied the selection. They stand on spots of
  // their own round the point clicked, away from where they started in a
  // column at x 77.5.
  std::vector<Ground_Point> spots;
  for (const int32_t id : PEASANTS) {
    Ground_Point spot;
    ASSERT_TRUE(Position_In(Block_Of(save, "CHARACTER", id), spot)) << id << "\n" << save;
    spots.push_back(spot);
  }
  Ground_Point middle;
  for (const Ground_Point &spot : spots) {
    middle.x += spot.x / 3.0f;
    middle.z += spot.z / 3.0f;
  }
  EXPECT_GT(Distance(middle, {77.5f, 60.0f}), 10.0f) << middle.x << " " << middle.z;
  for (size_t i = 0; i < spots.size(); ++i) {
    EXPECT_LT(Distance(spots[i], middle), 8.0f) << PEASANTS[i];
    EXPECT_GT(Distance(spots[i], spots[(i + 1) % spots.size()]), 0.5f) << PEASANTS[i];
  }
}

// The minimap lies elsewhere on a larger screen; a box let go over it there
// selects what it spans as well (the same on 640 x 480 in the run above).
TEST_F(Program_Run, A_Box_Let_Go_Over_The_Minimap_On_1024_By_768_Selects_What_It_Spans) {
  platform::Registry store = Settings();
  const std::string renderer = "Software\\Pelmarsh\\Quellvane\\Renderer";
  ASSERT_TRUE(store.Set_Dword(renderer, "default_screen_width", 1024));
  ASSERT_TRUE(store.Set_Dword(renderer, "default_screen_height", 768));
  ASSERT_TRUE(store.Save());
  const Run_Result run = Run(
      {"--start-game", LEVEL, "--script", Script("game_box_over_minimap_1024.txt"), "--save-on-exit", "boxed"});
  ASSERT_EQ(0, run.status) << run.output;
  Expect_Box_Over_Minimap_Selected_The_Lower_Peasants(
      Read_File(area.path / "saved" / "Save_Games" / "boxed.sav"));
}

// A script's click lands as a player's does, the mouse moved there before
// the button goes down: on a Peasant it selects it, on the minimap one
// right click sends it.
TEST_F(Program_Run, A_Click_Straight_On_A_Peasant_Selects_It_And_One_Right_Click_On_The_Minimap_Sends_It) {
  const Run_Result run = Run({"--start-game", LEVEL, "--script", Script("game_click_peasant_and_minimap.txt"),
                              "--unit-report", "1", "--save-on-exit", "clicked"});
  ASSERT_EQ(0, run.status) << run.output;
  const std::string save = Read_File(area.path / "saved" / "Save_Games" / "clicked.sav");
  EXPECT_EQ(std::set<int32_t>{102}, Group_Members(save, 2)) << save;
  // It walks north-east; the others stay where they stood.
  std::vector<Ground_Point> first(std::size(PEASANTS));
  std::vector<Ground_Point> last(std::size(PEASANTS));
  std::vector<bool> seen(std::size(PEASANTS), false);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    double second = 0.0;
    int32_t id = 0;
    Ground_Point at;
    if (std::sscanf(line.c_str(), "unit %lf %d %f %f", &second, &id, &at.x, &at.z) != 4) {
      continue;
    }
    for (size_t i = 0; i < std::size(PEASANTS); ++i) {
      if (PEASANTS[i] == id) {
        first[i] = seen[i] ? first[i] : at;
        last[i] = at;
        seen[i] = true;
      }
    }
  }
  for (size_t i = 0; i < std::size(PEASANTS); ++i) {
    ASSERT_TRUE(seen[i]) << PEASANTS[i] << run.output;
    const bool sent = PEASANTS[i] == 102;
    EXPECT_EQ(sent, last[i].x - first[i].x > 3.0f && last[i].z - first[i].z > 3.0f) << PEASANTS[i];
    EXPECT_EQ(sent, Distance(first[i], last[i]) > 0.5f) << PEASANTS[i];
  }
}

// Waits for the command panel to own and show the building panel, for its
// buttons to arm their command, and for the right button to place.
TEST_F(Program_Run, The_Building_Panels_First_Button_And_A_Right_Click_Found_A_Watch_Tower_Paid_From_The_Stocks) {
  const Run_Result run =
      Run({"--start-game", LEVEL, "--script", Script("game_build_from_panel.txt"), "--save-on-exit", "built"});
  ASSERT_EQ(0, run.status) << run.output;
  const std::string save = Read_File(area.path / "saved" / "Save_Games" / "built.sav");
  const std::string player = Block_Of(save, "PLAYER", HUMAN_PLAYER);
  ASSERT_FALSE(player.empty()) << run.output << save;

  // The panel opens on its military tab, whose first building is the
  // Watch Tower: its foundation is laid, and its wood and stone are paid.
  std::vector<std::string> founded;
  for (size_t at = player.find("\n"); (at = player.find("BUILDING ", at)) != std::string::npos; ++at) {
    int32_t id = 0;
    char name[64] = {};
    if (std::sscanf(player.c_str() + at, "BUILDING %d \"%63[^\"]\"", &id, name) == 2 && id != MANOR && id != FARM) {
      founded.emplace_back(name);
    }
  }
  EXPECT_EQ(std::vector<std::string>{"Watch Tower Foundation"}, founded) << player;
  EXPECT_NE(player.find("ITEM \"wood\" 150."), std::string::npos) << player;
  EXPECT_NE(player.find("ITEM \"stone\" 50."), std::string::npos) << player;
  EXPECT_NE(player.find("ITEM \"gold\" 100."), std::string::npos) << player;
}

// On a real X display the pointer may jump and click between two frames
// (a quick hand, xdotool, a remote desktop): the building goes up on the
// ground under the click, where the preview now stands, not where the
// preview stood a frame before (the grass below the Manor).
TEST_F(Program_Run, A_Real_Right_Click_Lays_The_Building_On_The_Ground_Under_The_Pointer) {
  if (Run_Shell("command -v Xvfb && command -v xdotool").status != 0) {
    GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup installs them)";
  }
  const std::string session = std::string(QV_FRONTEND_SCRIPTS_DIR) + "/../pointer/real_click_session.sh";
  const Run_Result run = Run_Shell(
      "cd " + Quoted(area.path.string()) + " && sh " + Quoted(session) +
      " 150 200 env SDL_VIDEODRIVER=x11 QUELLVANE_CONFIG_DIR=" + Quoted(Settings_Folder()) +
      " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " + Quoted(QUELLVANE_PROGRAM) + " --data " +
      Quoted(area.path.string()) + " --start-game " + Quoted(LEVEL) + " --script " +
      Quoted(Script("game_real_right_click.txt")) + " --save-on-exit clicked 2>&1");
  if (run.status == 77) {
    GTEST_SKIP() << run.output;
  }
  ASSERT_EQ(0, run.status) << run.output;
  const std::string save = Read_File(area.path / "saved" / "Save_Games" / "clicked.sav");
  const std::string player = Block_Of(save, "PLAYER", HUMAN_PLAYER);
  const size_t laid = player.find("\"Watch Tower Foundation\"");
  ASSERT_NE(laid, std::string::npos) << run.output << player;
  const size_t place = player.find("POSITION ", laid);
  ASSERT_NE(place, std::string::npos) << player;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  ASSERT_EQ(3, std::sscanf(player.c_str() + place, "POSITION %f %f %f", &x, &y, &z)) << player;
  // The tile under (150, 200) of the opening view, as game_build_from_panel.txt lays it.
  EXPECT_FLOAT_EQ(x, 57.5f) << player;
  EXPECT_FLOAT_EQ(z, 77.5f) << player;
}

TEST_F(Program_Run, The_Minimap_Shows_The_Map_In_Its_Corner_And_A_Click_On_It_Moves_The_Camera_There) {
  const Run_Result run =
      Run({"--start-game", LEVEL, "--script", Script("game_minimap_click.txt"), "--save-on-exit", "looked"});
  ASSERT_EQ(0, run.status) << run.output;

  // Meadowmere's lake lies in the middle of the map, so the middle of the
  // minimap is water, where the world behind it shows grass and trees.
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(Read_Stored_Png(In_Area("minimap.png"), width, height, pixels));
  ASSERT_EQ(640u * 480u, pixels.size());
  const uint32_t centre = pixels[411 * width + 571];
  const uint32_t red = (centre >> 16) & 0xFF;
  const uint32_t green = (centre >> 8) & 0xFF;
  const uint32_t blue = centre & 0xFF;
  EXPECT_GT(blue, red) << std::hex << centre;
  EXPECT_GT(blue, green) << std::hex << centre;

  // The level starts with the camera at (40, 45, 32) in the south-west.
  const std::string save = Read_File(area.path / "saved" / "Save_Games" / "looked.sav");
  const size_t at = save.find("\nCAMERA_POSITION ");
  ASSERT_NE(at, std::string::npos) << save;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  ASSERT_EQ(3, std::sscanf(save.c_str() + at + 1, "CAMERA_POSITION %f %f %f", &x, &y, &z));
  EXPECT_GT(x, 150.0f);
  EXPECT_GT(z, 150.0f);
}

}  // namespace

}  // namespace game_commands_program_test
