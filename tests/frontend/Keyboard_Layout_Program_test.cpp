#include "Program_Run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace keyboard_layout_program_test {

namespace {

bool Has_Tools() {
  return Run_Shell("command -v Xvfb && command -v xdotool && command -v setxkbmap && command -v dbus-run-session && "
                   "command -v ibus-daemon && command -v ibus && /usr/bin/python3 -c \"import gi; "
                   "gi.require_version('IBus', '1.0'); from gi.repository import IBus\"")
             .status == 0;
}

constexpr const char *DESKTOP_TRACE = "input method: the desktop's, through IBus";
constexpr const char *SDL_TRACE = "input method: none reached; typed text from SDL's text events";

struct Typing_Case {
  const char *layout;
  // "none", "silent", an IBus engine ("xkb:..."), or a mode of the test engine.
  const char *source;
  // xdotool's key names; a last word TERM ends the program by SIGTERM once
  // the name shows.
  const char *keys;
  // The profile the keys name.
  const char *profile;
  // A file the program waits for before it looks for the name, or none.
  const char *waitFile = nullptr;
};

// The program on a private X server with the case's layout and source of
// text, typed into New Profile by real key events.
Run_Result Run_Typing(const std::filesystem::path &area, const Typing_Case &c) {
  std::filesystem::copy_file(std::filesystem::path(QV_DEFAULT_DATA_DIR) / "data.pmp", area / "data.pmp");
  std::filesystem::create_directories(area / "settings");
  const std::string keys = c.keys;
  const bool signalled = keys.ends_with("TERM");
  std::ofstream(area / "typing.txt") << "waitfor \"New\"\nclick \"New\"\nwaitfor \"name edit box\"\n"
                                        "click \"name edit box\"\nscreenshot ready.png\n"
                                     << (c.waitFile != nullptr ? "waitfile " + std::string(c.waitFile) + "\n" : "")
                                     << "waitfor \"" << c.profile
                                     << (signalled ? "\"\nscreenshot typed.png\nwaitfile never\n"
                                                   : "\"\nclick \"OK\"\nwaitgone \"name edit box\"\nquit\n");
  const std::string session = std::string(QV_FRONTEND_SCRIPTS_DIR) + "/../input_method/typing_session.sh";
  return Run_Shell("cd " + Quoted(area.string()) + " && QV_CARET_LOG=" + Quoted((area / "caret.txt").string()) +
                   " timeout 280 dbus-run-session -- sh " + Quoted(session) + " " + Quoted(c.layout) + " " +
                   Quoted(c.source) + " " + Quoted(c.keys) +
                   " env SDL_VIDEODRIVER=x11 QUELLVANE_TRACE=1 QUELLVANE_CONFIG_DIR=" +
                   Quoted((area / "settings").string()) + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                   Quoted(QUELLVANE_PROGRAM) + " --no-intro --data " + Quoted(area.string()) + " --script " +
                   Quoted((area / "typing.txt").string()) + " 2>&1");
}

// The caret rectangles the input method was told, one "x y width height" a line.
std::set<int32_t> Caret_Columns(const std::filesystem::path &log) {
  std::set<int32_t> columns;
  std::ifstream in(log);
  int32_t x = 0, y = 0, width = 0, height = 0;
  while (in >> x >> y >> width >> height) {
    columns.insert(x);
  }
  return columns;
}

// Real keys on US, German and French layouts type what the layout gives,
// through IBus's own engine for the layout and through the window
// library's text events alike: Shift, AltGr, Shift for French digits, and
// a dead circumflex; a dead key followed by a letter it does not combine
// with types both. A Backspace the engine forwards erases, a key it passes
// back completes the dead key before it, and the engine hears the caret
// each time it moves. A daemon that accepts and never answers neither
// freezes the program nor keeps it from ending on SIGTERM. The runs wait on
// their servers and daemons mostly: they run side by side.
TEST(Keyboard_Layout_Program, Real_Keys_Type_What_The_Layout_Gives_With_And_Without_The_Input_Method) {
  if (!Has_Tools()) {
    GTEST_SKIP() << "needs Xvfb, xdotool, setxkbmap, dbus-run-session, ibus-daemon, ibus and python3's IBus "
                    "bindings (scripts/setup installs them)";
  }
  // xdotool presses the modifiers a key symbol needs on the layout: Shift for
  // the French digits, AltGr and the key beside it for German's dead circumflex.
  constexpr const char *US_KEYS = "shift+a d a space shift+9 2 shift+0";
  constexpr const char *DE_KEYS = "shift+z o e ISO_Level3_Shift+q x dead_circumflex e dead_acute x";
  constexpr const char *FR_KEYS = "shift+f r 1 2 ampersand exclam dead_circumflex t";
  const Typing_Case cases[] = {
      {"us", "xkb:us::eng", US_KEYS, "Ada (2)"},
      {"de", "xkb:de::deu", DE_KEYS, "Zoe@x\u00EA\u00B4x"},
      {"fr", "xkb:fr::fra", FR_KEYS, "Fr12&!^t"},
      {"de", "none", DE_KEYS, "Zoe@x\u00EA\u00B4x"},
      {"fr", "none", FR_KEYS, "Fr12&!^t"},
      {"de", "forward", "shift+a d x BackSpace dead_circumflex a", "Ad\u00E2"},
      // SDL's text events on the US layout, with a daemon that never answers.
      {"us", "silent", "shift+a d a space shift+9 2 shift+0 TERM", "Ada (2)"},
      // The engine reads each key's place from its code: German z and y
      // trade places with the US letters it types.
      {"de", "keycodes", "z y a", "yza"},
      // What the engine commits comes before the key it then passes back
      // (Space and Backspace not taken, "." forwarded): Backspace takes
      // back the last letter committed.
      {"us", "commitfirst", "n a space m o period p q BackSpace", "na mo.p"},
      // Keys answered half a second late are typed once, in order.
      {"us", "slow", "n i space", "ni"},
      // A key unanswered past the game's bound gives the daemon up: it and
      // the keys behind it are typed as plain keys, and the late commit
      // (made once the file shows) is lost with the daemon.
      {"us", "stuck", "a b space x c d", "abxcd", "late-sent"},
      // A commit no key asked for lands in the box holding the focus.
      {"us", "nokey", "a b space", "wab"},
  };
  constexpr size_t COUNT = std::size(cases);
  std::array<Temp_Directory, COUNT> areas;
  std::array<std::future<Run_Result>, COUNT> runs;
  for (size_t i = 0; i < COUNT; ++i) {
    runs[i] = std::async(std::launch::async, Run_Typing, areas[i].path, cases[i]);
  }
  for (size_t i = 0; i < COUNT; ++i) {
    const Typing_Case &c = cases[i];
    const std::filesystem::path &area = areas[i].path;
    const std::string source = c.source;
    const std::string profile = c.profile;
    const std::string keys = c.keys;
    SCOPED_TRACE(std::string(c.layout) + " " + source + " " + c.keys);
    const Run_Result run = runs[i].get();
    EXPECT_EQ(0, run.status) << run.output;
    if (keys.ends_with("TERM")) {
      // The name showed, then the signal ended the program.
      EXPECT_TRUE(std::filesystem::exists(area / "typed.png")) << run.output;
    } else {
      EXPECT_TRUE(std::filesystem::exists(area / "saved" / "Users" / (profile + ".usr"))) << run.output;
    }
    // The source last told: a daemon given up is told, and one that answers
    // late on a loaded machine is taken then.
    const bool desktop = source != "none" && source != "silent";
    const size_t sdlTold = run.output.rfind(SDL_TRACE);
    const size_t desktopTold = run.output.rfind(DESKTOP_TRACE);
    EXPECT_EQ(desktop, desktopTold != std::string::npos) << run.output;
    const bool lastDesktop = desktopTold != std::string::npos && (sdlTold == std::string::npos || desktopTold > sdlTold);
    EXPECT_EQ(desktop && source != "stuck", lastDesktop) << run.output;
    if (source == "forward") {
      // The caret of the empty box, then where the typing left it (keys
      // handled within one frame move it once).
      EXPECT_GE(Caret_Columns(area / "caret.txt").size(), 2u) << run.output;
    }
  }
}

// The engines players run, where installed: Hindi's keys commit before the
// Space they pass back, and Korean's engine reads each key's place.
TEST(Keyboard_Layout_Program, Installed_Engines_Type_Their_Scripts_In_Order) {
  if (!Has_Tools()) {
    GTEST_SKIP() << "needs Xvfb, xdotool, setxkbmap, dbus-run-session, ibus-daemon and ibus";
  }
  struct Engine_Case {
    Typing_Case typing;
    const char *component;
  };
  const Engine_Case cases[] = {
      {{"us", "m17n:hi:itrans", "n a m a s t e space h i M d I", "\u0928\u092E\u0938\u094D\u0924\u0947 "
                                                                  "\u0939\u093F\u0902\u0926\u0940"},
       "m17n.xml"},
      {{"us", "hangul", "Hangul g k s r m f", "\uD55C\uAE00"}, "hangul.xml"},
  };
  std::string skipped;
  size_t ran = 0;
  for (const Engine_Case &c : cases) {
    SCOPED_TRACE(c.typing.source);
    if (!std::filesystem::exists(std::filesystem::path("/usr/share/ibus/component") / c.component)) {
      skipped += std::string(c.typing.source) + " is not installed; ";
      continue;
    }
    const Temp_Directory area;
    const Run_Result run = Run_Typing(area.path, c.typing);
    if (run.status == 77) {
      skipped += std::string(c.typing.source) + " does not start beside a private daemon (" +
                 run.output.substr(0, run.output.find('\n')) + "); ";
      continue;
    }
    ++ran;
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_TRUE(std::filesystem::exists(area.path / "saved" / "Users" / (std::string(c.typing.profile) + ".usr")))
        << run.output;
  }
  if (ran == 0) {
    GTEST_SKIP() << skipped;
  }
  if (!skipped.empty()) {
    std::printf("skipped: %s\n", skipped.c_str());
  }
}

// The Japanese engine Anthy labels no candidates, and its digit keys choose
// them: with Hiragana on (Ctrl+J), "nihon" and Space twice show its table,
// and its rows read the digits that choose them.
TEST(Keyboard_Layout_Program, Anthys_Candidates_Are_Numbered_By_The_Digit_Keys_That_Choose_Them) {
  if (!Has_Tools()) {
    GTEST_SKIP() << "needs Xvfb, xdotool, setxkbmap, dbus-run-session, ibus-daemon, ibus and python3's IBus "
                    "bindings (scripts/setup installs them)";
  }
  if (!std::filesystem::exists("/usr/share/ibus/component/anthy.xml")) {
    GTEST_SKIP() << "needs IBus's Japanese engine Anthy (the Debian package ibus-anthy), which is not installed";
  }
  Temp_Directory area;
  const Typing_Case c{"us", "anthy", "ctrl+j n i h o n space space TERM", "1: \u65E5\u672C"};
  const Run_Result run = Run_Typing(area.path, c);
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(std::filesystem::exists(area.path / "typed.png")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find(DESKTOP_TRACE)) << run.output;
}

}  // namespace

}  // namespace keyboard_layout_program_test
