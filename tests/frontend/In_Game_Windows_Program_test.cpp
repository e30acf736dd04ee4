#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace in_game_windows_program_test {

namespace {

constexpr const char *LEVEL = "Save_Games\\Basic Economy.lvl";

// Closing the objectives with their own button hands the keyboard back to
// the game: the script's Esc opens the in-game menu, whose button it then
// waits for (a missing one ends the run with a failure).
TEST_F(Program_Run, After_The_Objectives_Continue_Button_Esc_Opens_The_In_Game_Menu) {
  const Run_Result run = Run({"--level", LEVEL, "--script", Script("objectives_continue_then_menu.txt")});
  ASSERT_EQ(0, run.status) << run.output;
  Expect_Picture(In_Area("objectives.png"));
  Expect_Picture(In_Area("menu.png"));
}

// Share of the picture's pixels in the rectangle that are not the world's
// green and brown: the top panel's frame is dark and gold.
double Top_Panel_Share(const std::string &path) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  if (!Read_Stored_Png(path, width, height, pixels) || width != 640 || height != 480) {
    return -1.0;
  }
  uint32_t dark = 0;
  uint32_t all = 0;
  for (uint32_t y = 6; y < 30; ++y) {
    for (uint32_t x = 40; x < 600; ++x, ++all) {
      const uint32_t pixel = pixels[y * width + x];
      const uint32_t r = pixel & 0xFF;
      const uint32_t g = (pixel >> 8) & 0xFF;
      const uint32_t b = (pixel >> 16) & 0xFF;
      dark += r + g + b < 120 ? 1 : 0;
    }
  }
  return static_cast<double>(dark) / all;
}

// Mean of red, green and blue over the rectangle: where the fog of war
// lies, the world is drawn darker.
double Brightness(const std::string &path, const uint32_t left, const uint32_t top, const uint32_t right,
                  const uint32_t bottom) {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  if (!Read_Stored_Png(path, width, height, pixels) || right > width || bottom > height) {
    return -1.0;
  }
  double sum = 0.0;
  for (uint32_t y = top; y < bottom; ++y) {
    for (uint32_t x = left; x < right; ++x) {
      const uint32_t pixel = pixels[y * width + x];
      sum += ((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF)) / 3.0;
    }
  }
  return sum / ((right - left) * (bottom - top));
}

// The first POSITION of a character's block in a save: its x.
float Character_X(const std::string &save, const int32_t id) {
  const size_t at = save.find("CHARACTER " + std::to_string(id) + " ");
  const size_t position = at == std::string::npos ? at : save.find("POSITION ", at);
  float x = -1.0f;
  if (position != std::string::npos) {
    std::sscanf(save.c_str() + position, "POSITION %f", &x);
  }
  return x;
}

// A copy of Basic Economy under a level name of its own, in a game set
// that adds to the demo's one reaction run at the level's start.
class Scene_Level : public Program_Run {
 protected:
  // The level's start runs the action for the human player (id 11).
  void Write_Level(const std::string &action) {
    std::string level = Packed_Text(L"Save_Games\\Basic Economy.lvl");
    ASSERT_FALSE(level.empty());
    for (const auto &[from, to] : {std::pair<std::string, std::string>{"Demo.gsf", "Scene.gsf"},
                                   {"\"Basic Economy Level\"", "\"Scene Level\""}}) {
      const size_t at = level.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      level.replace(at, from.size(), to);
    }
    const std::filesystem::path saved = area.path / "saved";
    std::filesystem::create_directories(saved / "Save_Games");
    std::filesystem::create_directories(saved / "Quellvane Game Set");
    std::ofstream(saved / "Save_Games" / "Scene.lvl", std::ios::binary) << level;
    std::ofstream(saved / "Quellvane Game Set" / "Scene.gsf", std::ios::binary)
        << "VERSION 3.1\nNAME \"Scene\"\nCREATED_BY \"Quellvane\"\nFILE_TYPE CORE\n"
           "LINK_GAME_SET \"Demo.gsf\"\n"
           "REACTION \"Scene Start\"\n\tTRIGGERED_BY \"On Level Start\"\n\tACTION "
        << action
        << " FINDER_SPECIFIC_ID 11\nEND_REACTION\n"
           "LEVEL \"Scene Level\"\n\tINTRINSIC_REACTION \"Scene Start\"\nEND_LEVEL\n";
  }

  // The scripted box and right click on the level; the picture before
  // them and the save after.
  void Play(const std::string &level, const std::string &name) {
    const Run_Result run = Run({"--level", level, "--script", Script("game_locked_right_click.txt"), "--save-on-exit",
                                name});
    ASSERT_EQ(0, run.status) << run.output;
    std::filesystem::rename(In_Area("locked.png"), In_Area(name + ".png"));
    saves[name] = Read_File(area.path / "saved" / "Save_Games" / (name + ".sav"));
  }

  std::map<std::string, std::string> saves;
};

TEST_F(Scene_Level, A_Script_Disabling_The_Interface_Leaves_No_Panels_And_A_Right_Click_Gives_No_Order) {
  ASSERT_NO_FATAL_FAILURE(Write_Level("DISABLE_GAME_INTERFACE"));
  ASSERT_NO_FATAL_FAILURE(Play("Save_Games\\Scene.lvl", "locked"));
  // The same start with an action that changes nothing.
  ASSERT_NO_FATAL_FAILURE(Write_Level("ENABLE_GAME_INTERFACE"));
  ASSERT_NO_FATAL_FAILURE(Play("Save_Games\\Scene.lvl", "free"));
  EXPECT_GT(Top_Panel_Share(In_Area("free.png")), 0.3);
  EXPECT_LT(Top_Panel_Share(In_Area("locked.png")), 0.15);
  EXPECT_NE(saves["locked"].find("GAME_INTERFACE_DISABLE_COUNT 1"), std::string::npos) << saves["locked"];
  // The Peasants stand in their column at x 77.5 unless they were walked.
  for (const int32_t peasant : {101, 102, 103}) {
    EXPECT_NEAR(77.5f, Character_X(saves["locked"], peasant), 0.5f) << peasant;
    EXPECT_GT(std::abs(Character_X(saves["free"], peasant) - 77.5f), 2.0f) << peasant;
  }
}

// The player out of the game (as a script removes one) watches with the
// interface off for good and without the fog of war, which still darkens
// the hills far left of the opening view in the game with its interface.
TEST_F(Scene_Level, Out_Of_The_Game_The_Interface_Is_Off_And_The_Whole_Map_Shows) {
  ASSERT_NO_FATAL_FAILURE(Write_Level("REMOVE_MULTIPLAYER_PLAYER"));
  ASSERT_NO_FATAL_FAILURE(Play("Save_Games\\Scene.lvl", "out"));
  ASSERT_NO_FATAL_FAILURE(Write_Level("ENABLE_GAME_INTERFACE"));
  ASSERT_NO_FATAL_FAILURE(Play("Save_Games\\Scene.lvl", "free"));
  EXPECT_GT(Top_Panel_Share(In_Area("free.png")), 0.3);
  EXPECT_LT(Top_Panel_Share(In_Area("out.png")), 0.15);
  const double fogged = Brightness(In_Area("free.png"), 0, 40, 60, 80);
  const double revealed = Brightness(In_Area("out.png"), 0, 40, 60, 80);
  EXPECT_GT(revealed, fogged * 1.3) << fogged << " " << revealed;
  for (const int32_t peasant : {101, 102, 103}) {
    EXPECT_NEAR(77.5f, Character_X(saves["out"], peasant), 0.5f) << peasant;
  }
}

}  // namespace

}  // namespace in_game_windows_program_test
