#include "Program_Run.h"

#include <filesystem>
#include <string>

namespace in_game_menu_program_test {

namespace {

// A new player's way through the in-game menu: Esc, Save As with a typed
// name, the same name again refused at the overwrite question, then Load
// Game lists the save and loads it.
TEST_F(Program_Run, The_In_Game_Menu_Saves_Under_A_Typed_Name_Asks_Before_Overwriting_And_Loads_The_Save) {
  const Run_Result run = Run({"--start-game", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("game_menu_save_and_load.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  const std::filesystem::path save = area.path / "saved" / "Save_Games" / "Mine.sav";
  EXPECT_TRUE(std::filesystem::exists(save)) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("game start Save_Games\\Mine.sav\n")) << run.output;
  for (const char *const picture : {"menu.png", "save_dialog.png", "overwrite.png", "still_open.png", "load.png",
                                    "loaded.png"}) {
    Expect_Picture(In_Area(picture));
  }
}

}  // namespace

}  // namespace in_game_menu_program_test
