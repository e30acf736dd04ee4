/*
 * Runs the whole program on the Basic Economy level with a script file and judges it from outside:
 * by its exit status, by pictures in the run's area and by the text of the save it is told to
 * write on exit. Each test asserts the status first and prints the program's output when that
 * fails.
 */
#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace script_windows_program_test {

namespace {

constexpr const char *LEVEL = "Save_Games\\Basic Economy.lvl";

TEST_F(Program_Run, The_Tutorial_Opens_With_Its_Welcome_Which_Enter_Puts_Away_And_O_Shows_The_Objectives) {
  const Run_Result run = Run({"--level", LEVEL, "--script", Script("tutorial_welcome_and_objectives.txt"),
                              "--save-on-exit", "welcomed"});
  ASSERT_EQ(0, run.status) << run.output;
  for (const char *picture : {"welcome.png", "dismissed.png", "objectives.png"}) {
    Expect_Picture(In_Area(picture));
  }
  // Below the top panel, left of the text: the welcome's frame, then the
  // meadow once it has gone, then the objectives window's frame.
  EXPECT_TRUE(Blue_At(In_Area("welcome.png"), 60, 330));
  EXPECT_FALSE(Blue_At(In_Area("dismissed.png"), 60, 330));
  EXPECT_TRUE(Blue_At(In_Area("objectives.png"), 30, 420));

  // The name given to --save-on-exit comes back as the file name, welcomed.sav. In the checks
  // below, npos means the text is absent, so the welcome window must be gone from the save while
  // the objectives blueprint is there.
  const std::string save = Read_File(area.path / "saved" / "Save_Games" / "welcomed.sav");
  EXPECT_EQ(save.find("GAME_TEXT_WINDOW"), std::string::npos) << save;
  EXPECT_NE(save.find("ACTIVE_BLUEPRINT \"Tutorial Objectives\""), std::string::npos) << save;
  for (const char *line : {"MISSION_OBJECTIVE BASIC_ECONOMY_OBJECTIVE_FARM SHOW",
                           "MISSION_OBJECTIVE BASIC_ECONOMY_OBJECTIVE_WOOD SHOW",
                           "MISSION_OBJECTIVE BASIC_ECONOMY_OBJECTIVE_PEASANTS HIDE"}) {
    EXPECT_NE(save.find(line), std::string::npos) << line;
  }
}

TEST_F(Program_Run, The_Welcomes_Show_Me_Button_Has_The_Server_Fly_The_Camera_Over_The_Map) {
  const Run_Result run = Run({"--level", LEVEL, "--script", Script("tutorial_overview_flight.txt"), "--save-on-exit",
                              "flying"});
  ASSERT_EQ(0, run.status) << run.output;
  // No picture is looked at here: the only evidence is that the save still names the camera path
  // as in progress at exit.
  const std::string save = Read_File(area.path / "saved" / "Save_Games" / "flying.sav");
  EXPECT_NE(save.find("CAMERA_PATH_IN_PROGRESS \"meadowmere overview\""), std::string::npos) << save;
}

}  // namespace

}  // namespace script_windows_program_test
