#include "platform/Keyboard_Layout.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace keyboard_layout_test {

namespace {

// A key pressed ('+'), let go ('-'), or both ('*').
struct Stroke {
  SDL_Scancode scanCode;
  char how;
};

// What the keys type on the layout, key downs through the dead keys as the
// game's text receives them.
std::u32string Typed(platform::Keyboard_Layout &layout, const std::vector<Stroke> &strokes) {
  std::u32string typed;
  for (const Stroke &stroke : strokes) {
    if (stroke.how != '-') {
      typed += layout.Compose(layout.Key(stroke.scanCode, true));
    }
    if (stroke.how != '+') {
      layout.Key(stroke.scanCode, false);
    }
  }
  return typed;
}

// Each layout types its own characters for the same keys: Shift, AltGr,
// Caps Lock and the dead keys as that layout has them; Ctrl and Alt make
// commands, which type nothing.
TEST(Keyboard_Layout, Keys_Type_What_The_Layout_Gives_With_The_Modifiers_Held) {
  struct Case {
    const char *layout;
    std::vector<Stroke> strokes;
    std::u32string typed;
  };
  const Case cases[] = {
      {"us",
       {{SDL_SCANCODE_LSHIFT, '+'}, {SDL_SCANCODE_A, '*'}, {SDL_SCANCODE_LSHIFT, '-'}, {SDL_SCANCODE_D, '*'},
        {SDL_SCANCODE_SPACE, '*'}, {SDL_SCANCODE_RSHIFT, '+'}, {SDL_SCANCODE_9, '*'}, {SDL_SCANCODE_RSHIFT, '-'},
        {SDL_SCANCODE_2, '*'}, {SDL_SCANCODE_LSHIFT, '+'}, {SDL_SCANCODE_0, '*'}, {SDL_SCANCODE_SLASH, '*'}},
       U"Ad (2)?"},
      // Caps Lock stays on between its presses and Shift undoes it on letters only.
      {"us",
       {{SDL_SCANCODE_CAPSLOCK, '*'}, {SDL_SCANCODE_B, '*'}, {SDL_SCANCODE_1, '*'}, {SDL_SCANCODE_LSHIFT, '+'},
        {SDL_SCANCODE_B, '*'}, {SDL_SCANCODE_LSHIFT, '-'}, {SDL_SCANCODE_CAPSLOCK, '*'}, {SDL_SCANCODE_B, '*'}},
       U"B1bb"},
      {"us",
       {{SDL_SCANCODE_LCTRL, '+'}, {SDL_SCANCODE_A, '*'}, {SDL_SCANCODE_LCTRL, '-'}, {SDL_SCANCODE_LALT, '+'},
        {SDL_SCANCODE_A, '*'}, {SDL_SCANCODE_LALT, '-'}, {SDL_SCANCODE_A, '*'}},
       U"a"},
      // AltGr is the right Alt on German keys; Z and Y trade places.
      {"de",
       {{SDL_SCANCODE_LSHIFT, '+'}, {SDL_SCANCODE_Y, '*'}, {SDL_SCANCODE_LSHIFT, '-'}, {SDL_SCANCODE_RALT, '+'},
        {SDL_SCANCODE_Q, '*'}, {SDL_SCANCODE_E, '*'}, {SDL_SCANCODE_RALT, '-'}, {SDL_SCANCODE_Z, '*'}},
       U"Z@\u20ACy"},
      // The circumflex and acute keys are dead: they mark the vowel after
      // them; a key one does not combine with types after the dead key's
      // own character, and a dead key after it begins anew.
      {"de",
       {{SDL_SCANCODE_GRAVE, '*'}, {SDL_SCANCODE_E, '*'}, {SDL_SCANCODE_GRAVE, '*'}, {SDL_SCANCODE_LSHIFT, '+'},
        {SDL_SCANCODE_A, '*'}, {SDL_SCANCODE_LSHIFT, '-'}, {SDL_SCANCODE_GRAVE, '*'}, {SDL_SCANCODE_X, '*'},
        {SDL_SCANCODE_X, '*'}, {SDL_SCANCODE_EQUALS, '*'}, {SDL_SCANCODE_X, '*'}, {SDL_SCANCODE_EQUALS, '*'},
        {SDL_SCANCODE_1, '*'}, {SDL_SCANCODE_EQUALS, '*'}, {SDL_SCANCODE_E, '*'}},
       U"\u00EA\u00C2^xx\u00B4x\u00B41\u00E9"},
      // French digits need Shift; unshifted, the same keys type symbols.
      {"fr",
       {{SDL_SCANCODE_LSHIFT, '+'}, {SDL_SCANCODE_1, '*'}, {SDL_SCANCODE_2, '*'}, {SDL_SCANCODE_LSHIFT, '-'},
        {SDL_SCANCODE_1, '*'}, {SDL_SCANCODE_2, '*'}, {SDL_SCANCODE_SLASH, '*'}, {SDL_SCANCODE_Q, '*'},
        {SDL_SCANCODE_LEFTBRACKET, '*'}, {SDL_SCANCODE_T, '*'}},
       U"12&\u00E9!a^t"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.layout);
    const auto layout = platform::Keyboard_Layout::From_Names(c.layout, "");
    if (layout == nullptr) {
      GTEST_SKIP() << "needs the X keyboard layouts (scripts/setup installs them)";
    }
    const std::u32string typed = Typed(*layout, c.strokes);
    EXPECT_EQ(c.typed, typed) << std::string(typed.begin(), typed.end());
  }
}

// The input method is told the key's own X names: its key code, the key
// symbol its modifiers give (a dead key's own), and the modifiers.
TEST(Keyboard_Layout, A_Key_Carries_Its_X_Key_Code_Symbol_And_Modifiers) {
  const auto layout = platform::Keyboard_Layout::From_Names("de", "");
  if (layout == nullptr) {
    GTEST_SKIP() << "needs the X keyboard layouts (scripts/setup installs them)";
  }
  const platform::Layout_Key q = layout->Key(SDL_SCANCODE_Q, true);
  EXPECT_EQ(24u, q.keycode);
  EXPECT_EQ(uint32_t{'q'}, q.keysym);
  EXPECT_EQ(0u, q.state);
  layout->Key(SDL_SCANCODE_Q, false);
  layout->Key(SDL_SCANCODE_LSHIFT, true);
  const platform::Layout_Key shifted = layout->Key(SDL_SCANCODE_7, true);
  EXPECT_EQ(16u, shifted.keycode);
  EXPECT_EQ(uint32_t{'/'}, shifted.keysym);
  EXPECT_EQ(1u, shifted.state & 1u);  // Shift
  layout->Key(SDL_SCANCODE_7, false);
  layout->Key(SDL_SCANCODE_LSHIFT, false);
  const platform::Layout_Key dead = layout->Key(SDL_SCANCODE_GRAVE, true);
  EXPECT_EQ(49u, dead.keycode);
  EXPECT_EQ(0xFE52u, dead.keysym);  // dead_circumflex
  EXPECT_EQ(0u, dead.character);
  const platform::Layout_Key backspace = layout->Key(SDL_SCANCODE_BACKSPACE, true);
  EXPECT_EQ(22u, backspace.keycode);
  EXPECT_EQ(0xFF08u, backspace.keysym);
  EXPECT_EQ(0u, backspace.character);
}

// A private X server on a display it picks, named in DISPLAY while it runs.
class Private_X_Server {
 public:
  Private_X_Server() {
    const std::string files = folder.string();
    std::filesystem::create_directories(folder);
    const std::string command = "Xvfb -displayfd 3 -nolisten tcp 3>'" + files + "/display' >/dev/null 2>&1 & echo $! >'" +
                                files + "/pid'";
    if (std::system(command.c_str()) != 0) {
      return;
    }
    // It names its display once it listens: within seconds on a loaded machine.
    for (int32_t tries = 0; tries < 600 && display.empty(); ++tries) {
      std::ifstream(folder / "display") >> display;
      if (display.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    if (!display.empty()) {
      setenv("DISPLAY", (":" + display).c_str(), 1);
    }
  }
  ~Private_X_Server() {
    unsetenv("DISPLAY");
    std::string pid;
    std::ifstream(folder / "pid") >> pid;
    if (!pid.empty()) {
      std::system(("kill " + pid).c_str());
    }
    std::filesystem::remove_all(folder);
  }
  bool Running() const { return !display.empty(); }

 private:
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv-keyboard-x-" + std::to_string(getpid()));
  std::string display;
};

// X's report of a key is the key's only when it is of the same direction:
// a release reported before a press leaves the press to its scan code.
TEST(Keyboard_Layout, A_Key_Reported_By_X_In_The_Other_Direction_Is_Read_From_Its_Scan_Code) {
  if (std::system("command -v Xvfb >/dev/null") != 0) {
    GTEST_SKIP() << "needs Xvfb (scripts/setup installs it)";
  }
  const Private_X_Server server;
  ASSERT_TRUE(server.Running());
  const auto layout = platform::Keyboard_Layout::From_X_Display();
  ASSERT_NE(nullptr, layout);
  constexpr uint32_t X_KEYCODE_A = 38;
  constexpr uint32_t X_KEYCODE_Q = 24;
  for (const int type : {KeyRelease, KeyPress}) {
    SDL_SysWMmsg report{};
    report.subsystem = SDL_SYSWM_X11;
    report.msg.x11.event.xkey.type = type;
    report.msg.x11.event.xkey.keycode = X_KEYCODE_A;
    layout->Note_System_Event(&report);
    const platform::Layout_Key q = layout->Key(SDL_SCANCODE_Q, true);
    layout->Key(SDL_SCANCODE_Q, false);
    SCOPED_TRACE(type == KeyPress ? "press" : "release");
    EXPECT_EQ(type == KeyPress ? X_KEYCODE_A : X_KEYCODE_Q, q.keycode);
    EXPECT_EQ(static_cast<uint32_t>(type == KeyPress ? 'a' : 'q'), q.keysym);
  }
}

}  // namespace

}  // namespace keyboard_layout_test
