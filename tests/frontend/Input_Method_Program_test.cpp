#include "Program_Run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace input_method_program_test {

namespace {

bool Has_Tools() {
  return Run_Shell("command -v dbus-run-session && command -v ibus-daemon && "
                   "/usr/bin/python3 -c \"import gi; gi.require_version('IBus', '1.0'); from gi.repository import IBus\"")
             .status == 0;
}

constexpr const char *DESKTOP_TRACE = "input method: the desktop's, through IBus";
constexpr const char *SDL_TRACE = "input method: none reached; typed text from SDL's text events";

// The program over a copy of the demo data of its own, beside a private
// input-method daemon whose engine is the tests' own in the mode given.
Run_Result Run_With_Engine(const std::filesystem::path &area, const std::string &mode, const std::string &script) {
  std::filesystem::copy_file(std::filesystem::path(QV_DEFAULT_DATA_DIR) / "data.pmp", area / "data.pmp");
  std::filesystem::create_directories(area / "settings");
  const std::string session = std::string(QV_FRONTEND_SCRIPTS_DIR) + "/../input_method/ibus_session.sh";
  return Run_Shell("cd " + Quoted(area.string()) + " && timeout 250 dbus-run-session -- sh " + Quoted(session) + " " +
                   Quoted(mode) + " env SDL_VIDEODRIVER=offscreen QUELLVANE_TRACE=1 QUELLVANE_CONFIG_DIR=" +
                   Quoted((area / "settings").string()) + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                   Quoted(QUELLVANE_PROGRAM) + " --no-intro --data " + Quoted(area.string()) + " --script " +
                   Quoted(Script(script.c_str())) + " 2>&1");
}

struct Engine_Case {
  const char *mode;
  const char *script;
  const char *profile;
};

// Each mode of the test engine with the script that types through it and
// the profile the chosen words name. The runs wait mostly on their
// daemons: they run side by side.
TEST(Input_Method_Program, What_The_Input_Method_Composes_And_Offers_Becomes_The_Typed_Name) {
  if (!Has_Tools()) {
    GTEST_SKIP() << "needs dbus-run-session, ibus-daemon and python3's IBus bindings (scripts/setup installs them)";
  }
  const Engine_Case cases[] = {
      {"page", "input_method_candidates.txt", "NioAbo"},
      {"none", "input_method_no_table.txt", "niq"},
      {"empty", "input_method_no_table.txt", "niq"},
      {"many", "input_method_many.txt", "Ni1"},
      {"glyphs", "input_method_unusual.txt", "ni"},
      {"long", "input_method_unusual.txt", "ni"},
      {"kill", "input_method_lost.txt", "AbaZ"},
      {"stall", "input_method_stall.txt", "aZ"},
  };
  constexpr size_t COUNT = std::size(cases);
  std::array<Temp_Directory, COUNT> areas;
  std::array<std::future<Run_Result>, COUNT> runs;
  for (size_t i = 0; i < COUNT; ++i) {
    runs[i] = std::async(std::launch::async, Run_With_Engine, areas[i].path, cases[i].mode, cases[i].script);
  }
  for (size_t i = 0; i < COUNT; ++i) {
    const Engine_Case &c = cases[i];
    const std::filesystem::path &area = areas[i].path;
    SCOPED_TRACE(c.mode);
    const Run_Result run = runs[i].get();
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_TRUE(std::filesystem::exists(area / "saved" / "Users" / (std::string(c.profile) + ".usr"))) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(DESKTOP_TRACE)) << run.output;
    const std::string mode = c.mode;
    // Losing the daemon is told, and typing goes on without it.
    EXPECT_EQ(mode == "kill", run.output.find(SDL_TRACE) != std::string::npos) << run.output;
  }
}

// Where no daemon answers, typing is as it always was, and the trace says so.
TEST_F(Program_Run, Without_An_Input_Method_Daemon_Typed_Characters_Name_The_Profile) {
  const Run_Result run = Run_Shell("cd " + Quoted(area.path.string()) +
                                   " && IBUS_ADDRESS=unix:path=" + Quoted(In_Area("no-daemon")) +
                                   " SDL_VIDEODRIVER=offscreen QUELLVANE_TRACE=1 QUELLVANE_CONFIG_DIR=" +
                                   Quoted(Settings_Folder()) + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                                   Quoted(QUELLVANE_PROGRAM) + " --data " + Quoted(area.path.string()) +
                                   " --script " + Quoted(Script("new_profile_name.txt")) + " 2>&1");
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Users" / "Ada.usr")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find(SDL_TRACE)) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find(DESKTOP_TRACE)) << run.output;
}

}  // namespace

}  // namespace input_method_program_test
