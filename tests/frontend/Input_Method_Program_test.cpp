#include "Program_Run.h"
#include "Stored_Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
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
constexpr const char *GIVEN_UP = "input method: a key unanswered for 10000 ms gives the daemon up";
constexpr const char *LATE_COMMIT = "input method: a commit after the focus left its box is dropped";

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
                   Quoted(script) + " 2>&1");
}

struct Engine_Case {
  const char *mode;
  // A script of the tests', or none: KEYS are typed, then the row reading
  // ROW is clicked.
  const char *script;
  const char *profile;
  const char *keys = "N I";
  const char *row = nullptr;
};

// The script of a case: its own, or one typing its keys and clicking its row.
std::string Script_Of(const Engine_Case &c, const std::filesystem::path &area) {
  if (c.script != nullptr) {
    return Script(c.script);
  }
  const std::filesystem::path path = area / "click.txt";
  std::ofstream script(path);
  script << "waitfor \"New\"\nclick \"New\"\nwaitfor \"name edit box\"\nclick \"name edit box\"\n";
  // The box shows the composition, in small letters, until a pick ends it.
  std::string composed;
  for (const char *key = c.keys; *key != '\0'; ++key) {
    if (*key != ' ') {
      script << "key " << *key << "\n";
      composed.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*key))));
    }
  }
  script << "waitfor \"" << c.row << "\"\nscreenshot candidates.png\nclick \"" << c.row << "\"\nwaitgone \"" << composed
         << "\"\nclick \"OK\"\nwaitfor \"" << c.profile << "\"\n";
  return path.string();
}

// Near the light colour the part being converted is drawn in (not the
// orange of the rest).
bool Light(const uint32_t pixel) {
  return (pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel & 0xFF) > 0x80 && (pixel & 0xFF) < 0xD0;
}

// Each mode of the test engine with the script that types through it and
// the profile the chosen words name: candidates of any language, shown
// after being sent hidden, labelled, on pages of twelve and of 2^31-1
// rows, with line breaks; a million letters composed, a flood of updates,
// a marked part, a key typed while composing, a key answered late and one
// answered after the daemon stopped waiting (its error is the answer), one
// never answered while the engine keeps talking (the daemon is given up
// ten seconds after the key was sent), the daemon killed, restarted, and
// answering the first calls late (the keys pressed meanwhile wait for it); pages of
// 17 labelled rows, and a Japanese table without labels numbered by its
// digit keys beside a composition past the box's limit. The runs wait
// mostly on their daemons: they run side by side, eight at a time.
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
      {"stall", "input_method_stall.txt", "abZ"},
      {"busy", "input_method_busy.txt", "aZ"},
      {"unanswered", "input_method_busy.txt", "aZ"},
      {"vietnamese", nullptr, "Vit", "V I", "3: Vit"},
      {"hidden", "input_method_choose_by_key.txt", "Nio"},
      {"flood", "input_method_choose_by_key.txt", "Nio"},
      {"labels", nullptr, "Nie", "N I", "c: Nie"},
      {"twelve", nullptr, "Ni11", "N I", "Ni11"},
      {"huge", nullptr, "Nie", "N I", "3: Nie"},
      {"million", nullptr, "Ni", "N I", "1: Ni"},
      {"breaks", nullptr, "Niy", "N I", "2: Ni y"},
      {"styled", "input_method_styled.txt", "ni"},
      {"none", "input_method_typed_while_composing.txt", "1"},
      {"restart", "input_method_restart.txt", "abback"},
      {"firstlate", "input_method_first_late.txt", "backab"},
      {"seventeen", "input_method_seventeen.txt", "X33X32"},
      {"japanese", "input_method_japanese.txt", "Niolllllllllllllllllllllllllllllllllllll"},
  };
  constexpr size_t COUNT = std::size(cases);
  std::array<Temp_Directory, COUNT> areas;
  std::array<std::future<Run_Result>, COUNT> runs;
  // At most this many at once, so that a busy machine still runs each in time.
  constexpr size_t AT_ONCE = 8;
  const auto start = [&](const size_t i) {
    runs[i] = std::async(std::launch::async, Run_With_Engine, areas[i].path, cases[i].mode,
                         Script_Of(cases[i], areas[i].path));
  };
  for (size_t i = 0; i < std::min(AT_ONCE, COUNT); ++i) {
    start(i);
  }
  for (size_t i = 0; i < COUNT; ++i) {
    const Engine_Case &c = cases[i];
    const std::filesystem::path &area = areas[i].path;
    SCOPED_TRACE(c.mode);
    const Run_Result run = runs[i].get();
    if (i + AT_ONCE < COUNT) {
      start(i + AT_ONCE);
    }
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_TRUE(std::filesystem::exists(area / "saved" / "Users" / (std::string(c.profile) + ".usr"))) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(DESKTOP_TRACE)) << run.output;
    const std::string mode = c.mode;
    // Losing the daemon is told, and typing goes on without it until it
    // comes back. (A daemon slow to answer on a loaded machine is taken
    // late too: the source last told is what counts.)
    const bool regained = mode == "restart" || mode == "firstlate";
    const size_t sdl = run.output.rfind(SDL_TRACE);
    const size_t desktop = run.output.rfind(DESKTOP_TRACE);
    if (mode == "kill" || mode == "unanswered") {
      EXPECT_TRUE(sdl != std::string::npos && sdl > desktop) << run.output;
    } else {
      EXPECT_TRUE(desktop != std::string::npos && (sdl == std::string::npos || desktop > sdl)) << run.output;
    }
    if (regained) {
      EXPECT_NE(std::string::npos, sdl) << run.output;
    }
    // The daemon is given up only for a key it has not answered in time.
    EXPECT_EQ(mode == "unanswered", run.output.find(GIVEN_UP) != std::string::npos) << run.output;
    if (mode == "busy") {
      EXPECT_NE(std::string::npos, run.output.find("the daemon answered a key with an error")) << run.output;
    }
    // A commit is dropped only when it arrives while no box holds the focus.
    EXPECT_EQ(std::string::npos, run.output.find(LATE_COMMIT)) << run.output;
    if (mode == "seventeen") {
      // The page of 17 stays on the 640 x 480 screen: the light line of
      // its frame's foot shows (a line of the list alone, not one of the
      // window's frame, which runs on to the screen's left).
      const std::string shot = (area / "seventeen.png").string();
      const auto light = [](uint32_t pixel) { return pixel == 0xE1E4AB; };
      bool foot = false;
      for (uint32_t y = 300; y < 480 && !foot; ++y) {
        foot = Count_Screen_Pixels(shot, 200, y, 400, y + 1, light) >= 100 &&
               Count_Screen_Pixels(shot, 0, y, 150, y + 1, light) == 0;
      }
      EXPECT_TRUE(foot);
    }
    if (mode == "japanese") {
      // The composition's letters past the box's limit are dimmed.
      const auto dim = [&](const char *name) {
        return Count_Screen_Pixels((area / name).string(), 0, 0, 640, 480, [](uint32_t pixel) {
          return (pixel >> 16) >= 0x50 && (pixel >> 16) <= 0x78 && ((pixel >> 8) & 0xFF) >= 0x48 &&
                 ((pixel >> 8) & 0xFF) <= 0x6C && (pixel & 0xFF) < 0x20;
        });
      };
      EXPECT_GT(dim("past.png"), dim("within.png") + 10);
      EXPECT_NE(std::string::npos, run.output.find("3 characters past the box's limit of 40 are not typed"))
          << run.output;
    }
    if (mode == "styled") {
      const auto light = [&](const char *name) {
        return Count_Screen_Pixels((area / name).string(), 0, 0, 640, 480, Light);
      };
      EXPECT_GT(light("styled.png"), light("plain.png") + 10);
    }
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
