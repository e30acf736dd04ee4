#include "Program_Run.h"
#include "Stored_Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace input_method_program_test {

namespace {

// The rows of two pictures of one size in which they differ: first and last
// (-1, -1 when they are alike).
std::pair<int32_t, int32_t> Differing_Rows(const std::string &before, const std::string &after) {
  uint32_t width = 0, height = 0, otherWidth = 0, otherHeight = 0;
  std::vector<uint32_t> a, b;
  if (!Read_Stored_Png(before, width, height, a) || !Read_Stored_Png(after, otherWidth, otherHeight, b) ||
      width != otherWidth || height != otherHeight) {
    ADD_FAILURE() << "unreadable pictures " << before << " " << after;
    return {-1, -1};
  }
  std::pair<int32_t, int32_t> rows{-1, -1};
  for (uint32_t y = 0; y < height; ++y) {
    if (!std::equal(a.begin() + y * width, a.begin() + (y + 1) * width, b.begin() + y * width)) {
      rows.first = rows.first < 0 ? static_cast<int32_t>(y) : rows.first;
      rows.second = static_cast<int32_t>(y);
    }
  }
  return rows;
}

bool Has_Tools() {
  return Run_Shell("command -v dbus-run-session && command -v ibus-daemon && "
                   "/usr/bin/python3 -c \"import gi; gi.require_version('IBus', '1.0'); from gi.repository import IBus\"")
             .status == 0;
}

class Input_Method_Run : public Program_Run {
 protected:
  // The program beside a private input-method daemon whose engine is the
  // tests' own, in the mode given.
  Run_Result Run_With_Engine(const std::string &mode, const std::string &script) const {
    const std::string session = std::string(QV_FRONTEND_SCRIPTS_DIR) + "/../input_method/ibus_session.sh";
    const std::string command =
        "cd " + Quoted(area.path.string()) + " && timeout 240 dbus-run-session -- sh " + Quoted(session) + " " +
        Quoted(mode) + " env SDL_VIDEODRIVER=offscreen QUELLVANE_TRACE=1 QUELLVANE_CONFIG_DIR=" +
        Quoted(Settings_Folder()) + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " + Quoted(QUELLVANE_PROGRAM) +
        " --data " + Quoted(area.path.string()) + " --script " + Quoted(Script(script.c_str())) + " 2>&1";
    return Run_Shell(command);
  }

  bool Has_Profile(const std::string &name) const {
    return std::filesystem::exists(area.path / "saved" / "Users" / (name + ".usr"));
  }
};

constexpr const char *DESKTOP_TRACE = "input method: the desktop's, through IBus";
constexpr const char *SDL_TRACE = "input method: none reached; typed text from SDL's text events";

struct Engine_Case {
  const char *mode;
  const char *script;
  const char *profile;
};

// Each mode of the test engine with the script that types through it and
// the profile the chosen words name.
TEST_F(Input_Method_Run, What_The_Input_Method_Composes_And_Offers_Becomes_The_Typed_Name) {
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
  };
  for (const Engine_Case &c : cases) {
    SCOPED_TRACE(c.mode);
    std::filesystem::remove_all(area.path / "saved");
    const Run_Result run = Run_With_Engine(c.mode, c.script);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_TRUE(Has_Profile(c.profile)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(DESKTOP_TRACE)) << run.output;
    const std::string mode = c.mode;
    // Losing the daemon is told, and typing goes on without it.
    EXPECT_EQ(mode == "kill", run.output.find(SDL_TRACE) != std::string::npos) << run.output;
    if (mode == "page") {
      // The composition shows in the box, the list below it.
      const auto rows = Differing_Rows(In_Area("focused.png"), In_Area("candidates.png"));
      EXPECT_GT(rows.second - rows.first, 60) << rows.first << " " << rows.second;
      Expect_Picture(In_Area("chosen.png"));
    }
    if (mode == "none" || mode == "empty") {
      // Only the box changes: no list is drawn.
      const auto rows = Differing_Rows(In_Area("focused.png"), In_Area("composing.png"));
      EXPECT_GE(rows.first, 0);
      EXPECT_LT(rows.second - rows.first, 30) << rows.first << " " << rows.second;
    }
  }
}

// Where no daemon answers, typing is as it always was, and the trace says so.
TEST_F(Input_Method_Run, Without_A_Daemon_Typed_Characters_Name_The_Profile) {
  const Run_Result run = Run_Shell("cd " + Quoted(area.path.string()) +
                                   " && IBUS_ADDRESS=unix:path=" + Quoted(In_Area("no-daemon")) +
                                   " SDL_VIDEODRIVER=offscreen QUELLVANE_TRACE=1 QUELLVANE_CONFIG_DIR=" +
                                   Quoted(Settings_Folder()) + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                                   Quoted(QUELLVANE_PROGRAM) + " --data " + Quoted(area.path.string()) +
                                   " --script " + Quoted(Script("new_profile_name.txt")) + " 2>&1");
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(Has_Profile("Ada")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find(SDL_TRACE)) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find(DESKTOP_TRACE)) << run.output;
}

}  // namespace

}  // namespace input_method_program_test
