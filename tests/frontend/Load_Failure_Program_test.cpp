#include "Program_Run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace load_failure_program_test {

namespace {

// A level named on the command line that is not there: the box names it and
// why, closes on Enter, and the main menu comes back with no game left (the
// level's profile chosen, the profile screen is not met again).
TEST_F(Program_Run, A_Missing_Level_Is_Named_In_A_Box_That_Closes_To_The_Main_Menu) {
  const Run_Result run =
      Run({"--level", "Save_Games\\No Such Level.lvl", "--script", Script("level_missing_box.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(run.output.find("game end\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("game begun"), std::string::npos) << run.output;
  Expect_Picture(In_Area("load_failed.png"));
  Expect_Picture(In_Area("main_menu.png"));
}

// A damaged save chosen in the Load list: the box names the file and the
// reason, its OK goes back to the Load list to choose again, and the file
// is left as it was.
TEST_F(Program_Run, A_Damaged_Save_Is_Named_In_A_Box_That_Closes_To_The_Load_List_And_Stays_Untouched) {
  const std::filesystem::path save = area.path / "saved" / "Save_Games" / "Broken.sav";
  std::filesystem::create_directories(save.parent_path());
  const std::string damaged = "not a saved game\n";
  std::ofstream(save, std::ios::binary) << damaged;
  const Run_Result run = Run({"--script", Script("load_damaged_save_box.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(run.output.find("game start Save_Games\\Broken.sav\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("game begun"), std::string::npos) << run.output;
  EXPECT_EQ(damaged, Read_File(save));
  for (const char *const picture : {"load_failed.png", "load_list.png", "single_player.png"}) {
    Expect_Picture(In_Area(picture));
  }
}

}  // namespace

}  // namespace load_failure_program_test
