/*
 * Runs the whole program on a level whose start sends the player back to the main menu, and checks
 * from the outside that the game ends. The test writes a game set and a level into the run's saved
 * folder, starts that level from the command line, then reads the exit status, the order of the
 * printed lines and one picture.
 */
#include "Program_Run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace leave_game_program_test {

namespace {

// The demo game set with one more level, whose start runs EXIT_TO_MAIN_MENU
// with a Peasant of the human player as context.
const char *const LEAVING_GAME_SET =
    "VERSION 3.1\n"
    "NAME \"Leaving\"\n"
    "FILE_TYPE CORE\n"
    "LINK_GAME_SET \"Demo.gsf\"\n"
    "ACTION_SEQUENCE \"Leave\"\n"
    "\tACTION EXIT_TO_MAIN_MENU\n"
    "END_ACTION_SEQUENCE\n"
    "REACTION \"Leave At Once\"\n"
    "\tTRIGGERED_BY \"On Level Start\"\n"
    "\tACTION EXECUTE_SEQUENCE \"Leave\" FINDER_SPECIFIC_ID 101\n"
    "END_REACTION\n"
    "LEVEL \"Leaving Level\"\n"
    "\tINTRINSIC_REACTION \"Leave At Once\"\n"
    "END_LEVEL\n";

// The two texts depend on each other: the GAME_SET line names the file the test writes below,
// "Leaving Level" is the LEVEL entry of that set, and character 101 is the id its reaction looks
// up.
const char *const LEAVING_LEVEL =
    "FORMAT SCENARIO\n"
    "VERSION 1.0\n"
    "MODE TEXT\n"
    "GAME_SET \"Quellvane Game Set\\Leaving.gsf\"\n"
    "LEVEL 1 \"Leaving Level\"\n"
    "    NAME \"Leaving\"\n"
    "    LANDSCAPE 2 \"\"\n"
    "        MAP \"Maps\\Meadowmere\\Meadowmere.scn\"\n"
    "    END_LANDSCAPE 2\n"
    "    PLAYER 10 \"Neutral Player\"\n"
    "    END_PLAYER 10\n"
    "    PLAYER 11 \"Human Player\"\n"
    "        NAME \"Meadowmere\"\n"
    "        START_CAMERA_ORIENTATION -0.72 -0.785\n"
    "        START_CAMERA_POS 40 45 32\n"
    "        CHARACTER 101 \"Peasant\"\n"
    "            POSITION 77.5 10 52.5\n"
    "            ORIENTATION 0 1.5708 0\n"
    "            APPEARANCE \"Default\" \"Default\"\n"
    "        END_CHARACTER 101\n"
    "    END_PLAYER 11\n"
    "END_LEVEL 1\n";

void Write(const std::filesystem::path &path, const char *text) {
  // An ofstream creates no folders and fails silently to open a file in a missing one, so they are
  // made first.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(Program_Run, A_Level_That_Exits_To_The_Main_Menu_Ends_The_Game_And_Shows_The_Front_End) {
  Write(area.path / "saved" / "Quellvane Game Set" / "Leaving.gsf", LEAVING_GAME_SET);
  Write(area.path / "saved" / "Save_Games" / "Leaving.lvl", LEAVING_LEVEL);
  const Run_Result run = Run({"--start-game", "Save_Games\\Leaving.lvl", "--script",
                              Script("game_left_by_the_level.txt"), "--save-on-exit", "unused"});
  EXPECT_EQ(0, run.status) << run.output;
  // The end is searched for from this position on, so only an end that follows the beginning
  // counts.
  const size_t begun = run.output.find("game begun\n");
  ASSERT_NE(begun, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("game end\n", begun), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("saved"), std::string::npos) << "no game runs at the end: " << run.output;
  Expect_Picture(In_Area("left_by_the_level.png"));
}

}  // namespace

}  // namespace leave_game_program_test
