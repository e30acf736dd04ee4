#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace termination_signal_program_test {

namespace {

// SIGTERM or SIGINT (Ctrl+C) in a game ends the program as closing its
// window does: a run asked to save on exit saves the whole game first and
// ends with status 0. The window library's own handling of the signals is
// switched off, as a player's environment may have it, so that the
// program's is what runs.
TEST_F(Program_Run, A_Termination_Signal_In_A_Game_Quits_Through_The_Save_On_Exit) {
  for (const std::string signal : {"TERM", "INT"}) {
    SCOPED_TRACE(signal);
    const std::string save = "Signalled " + signal;
    const std::string command =
        "cd " + Quoted(area.path.string()) + " && (SDL_VIDEODRIVER=offscreen SDL_NO_SIGNAL_HANDLERS=1" +
        " QUELLVANE_CONFIG_DIR=" + Quoted(Settings_Folder()) + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
        Quoted(QUELLVANE_PROGRAM) + " --data " + Quoted(area.path.string()) +
        " --no-intro --level 'Save_Games\\Basic Economy.lvl' --save-on-exit " + Quoted(save) +
        " > output.txt 2>&1 &"
        " pid=$!;"
        " for i in $(seq 600); do grep -q 'game begun' output.txt && break; sleep 0.2; done;"
        " sleep 1; kill -" + signal + " $pid;"
        " for i in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done;"
        " kill -KILL $pid 2>/dev/null; wait $pid; echo \"status $?\" >> output.txt)";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string printed = Read_File(area.path / "output.txt");
    EXPECT_NE(printed.find("game begun\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("saved Save_Games\\" + save + ".sav\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("status 0\n"), std::string::npos) << printed;
    const std::string saved = Read_File(area.path / "saved" / "Save_Games" / (save + ".sav"));
    EXPECT_NE(saved.find("\nEND_CLIENT_STATE"), std::string::npos) << saved.size() << " bytes";
  }
}

}  // namespace

}  // namespace termination_signal_program_test
