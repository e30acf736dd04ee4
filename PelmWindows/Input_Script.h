#pragma once

#include "platform/Window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Bitmap;

// Plays a text file of player input into the game window, one line per pass
// of the run loop (modal loops included), so that a demo or the game can be
// driven and photographed without anyone at the keyboard. The input arrives
// as the window's own messages, exactly as a player's would.
//
// One command a line, "#" starting a comment outside a quoted text:
//   move X Y, click X Y, rclick X Y, dblclick X Y, down X Y, up X Y,
//   rdown X Y, rup X Y
//   drag X1 Y1 X2 Y2   press, four moves, release: six passes
//   wheel N            N notches, positive away from the player
//   key NAME           a letter, a digit, Enter, Escape, Tab, Backspace,
//                      Delete, Home, End, Left, Right, Up, Down, Space, F1-F12,
//                      NumPlus, NumMinus (the numeric pad's + and -),
//                      Shift, Ctrl, Alt; modifiers may come first, joined
//                      by "+": key Ctrl+1, key Shift+Alt+A
//   keydown NAME       holds one key (any NAME above) down across lines
//   keyup NAME         releases a key held by keydown
//   text "..."         each character typed; \" and \\ inside the quotes
//   compose "..."      what the input method composes so far, its cursor at
//                      the end; compose "" ends the composition
//   wait N             N passes with no input
//   click "TEXT" [DX DY]
//                      a left click on the shown widget whose caption or
//                      widget name is TEXT, ignoring case, or else on a
//                      shown list row with a cell reading TEXT: at its
//                      centre, or DX, DY pixels from its top-left corner.
//                      The innermost modal window is searched first, then
//                      the outer ones, then the whole screen. No such
//                      widget or row now fails the run (wait for it first)
//   waitfor "TEXT" [N] passes with no input until such a widget or list
//                      row shows, at most N (default 3000); the pass that
//                      sees it moves on to the next line. Never shown
//                      fails the run
//   waitgone "TEXT" [N] passes with no input until no such widget or list
//                      row shows, at most N (default 3000). Still shown
//                      after them fails the run
//   waittime S         passes with no input until the running game's clock
//                      has advanced S seconds (decimals allowed) since the
//                      line began; only time while a game runs counts. No
//                      game open as the line begins fails the run at once,
//                      and so does no game running for a minute of the
//                      machine's time meanwhile. A clock that has not
//                      got there within a minute and ten times S of the
//                      machine's time fails the run
//   waitfile FILE      passes with no input until FILE (from the working
//                      directory) exists; not there within two minutes of
//                      the machine's time fails the run
//   screenshot FILE    the last drawn frame as PNG, FILE from the working
//                      directory
//   quit               closes the window, ending every run loop
// "down" and "up" press and release the left button, "rdown" and "rup"
// the right one; moves made while a
// button is held carry its key flag, as a player's drag does. A button
// pressed or released away from where the cursor stands is played as a
// player's mouse plays it: the move in one pass, the button two passes on.
// Mouse messages played while Shift or Ctrl is held carry its key flag too.
// A keydown of a key already held, or a keyup of a key not held, is a bad
// line: the whole script is refused before anything plays.
class Input_Script {
 public:
  enum class Command : uint8_t {
    Move,
    Click,
    Right_Click,
    Double_Click,
    Down,
    Up,
    Right_Down,
    Right_Up,
    Drag,
    Wheel,
    Key,
    Key_Down,
    Key_Up,
    Text,
    Wait,
    Screenshot,
    Quit,
    Compose,
    Click_Text,
    Wait_For,
    Wait_Gone,
    Wait_Time,
    Wait_File,
  };

  struct Line {
    Command command = Command::Wait;
    // 1 for the file's first line.
    uint32_t number = 0;
    // Pixels of the window's drawing area; for drag, x and y are the start;
    // for a click on a text, the offset from its top-left corner.
    int32_t x = 0;
    int32_t y = 0;
    int32_t toX = 0;
    int32_t toY = 0;
    // Notches of wheel, passes of wait, waitfor and waitgone, milliseconds
    // of game time of waittime.
    int32_t count = 0;
    // A click on a text lands at x, y from its top-left corner, else at
    // its centre.
    bool offset = false;
    // Win32 virtual-key code of key, keydown and keyup.
    uint32_t key = 0;
    // The modifiers' virtual-key codes of key, in the order written.
    std::vector<uint32_t> modifiers;
    // Code points of text, compose, and of the text a click, waitfor or waitgone
    // looks for.
    std::u32string text;
    // The file of screenshot and waitfile.
    std::string file;
  };

  enum class Parsed : uint8_t { Command, Nothing, Bad };

  // Cursor positions are signed 16-bit, as in a mouse message.
  static constexpr int32_t COORDINATE_MIN = -32768;
  static constexpr int32_t COORDINATE_MAX = 32767;
  static constexpr int32_t WHEEL_NOTCHES_MAX = 100;
  // A day of frames at 60 a second.
  static constexpr int32_t WAIT_PASSES_MAX = 5184000;
  static constexpr int32_t WAIT_FOR_PASSES_DEFAULT = 3000;
  // A day of game time.
  static constexpr int32_t WAIT_TIME_SECONDS_MAX = 86400;
  // How long a waittime may take of the machine's time before the run is
  // taken for stuck: this, and ten times the game time waited for. Also how
  // long it waits for a game to run again once its game has gone.
  static constexpr uint32_t WAIT_TIME_GRACE_MS = 60000;
  static constexpr uint32_t WAIT_TIME_SLACK = 10;
  // How long a waitfile waits of the machine's time.
  static constexpr uint32_t WAIT_FILE_MS = 120000;
  // Passes with no input between the move that brings the cursor to a
  // button's point and the button.
  static constexpr uint32_t MOVE_SETTLE_PASSES = 1;
  static constexpr size_t LINE_LENGTH_MAX = 4096;
  static constexpr size_t FILE_SIZE_MAX = 16u << 20;

  // Reads one line (without its line feed). Nothing for a blank or comment
  // line; Bad with why set for anything that is not a command.
  static Parsed Parse_Line(std::string_view text, Line &out, std::string &why);

  // Reads a whole script. False, with Error() naming the line, on the first
  // bad line; nothing is kept then.
  bool Parse(std::string_view text);
  bool Load(const std::string &path);

  // Where the played input goes: the game window's queue, and the frame a
  // screenshot takes (false when it cannot be read).
  using Message_Poster = std::function<void(const platform::Window_Message &)>;
  using Frame_Reader = std::function<bool(Bitmap &)>;
  // Where a text shows now, in pixels (right and bottom exclusive); false
  // when it does not show.
  struct Text_Place {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
  };
  using Text_Finder = std::function<bool(const std::wstring &text, Text_Place &place)>;
  // The running game's clock in milliseconds; false while no game runs.
  using Game_Clock = std::function<bool(uint32_t &milliseconds)>;
  // The machine's clock in milliseconds, wrapping.
  using Wall_Clock = std::function<uint32_t()>;

  // Whether a game is open, running or still loading to run.
  using Game_Presence = std::function<bool()>;

  // Installed by the program that knows the game; without one a waittime
  // line fails the run.
  void Set_Game_Clock(Game_Clock clock) { gameClock = std::move(clock); }
  // Without one, a game whose clock does not read counts as no game.
  void Set_Game_Presence(Game_Presence presence) { gamePresence = std::move(presence); }
  // The platform's tick count unless set otherwise.
  void Set_Wall_Clock(Wall_Clock clock) { wallClock = std::move(clock); }

  enum class Pass : uint8_t {
    Playing,
    // No line is left; later passes post nothing.
    Ended,
    // The quit line was played.
    Quit,
    // A line could not be played; Error() names it. Later passes post nothing.
    Failed,
  };

  // Plays the current line's share of one pass. Without a finder no text
  // shows.
  Pass Play_Pass(const Message_Poster &post, const Frame_Reader &readFrame);
  Pass Play_Pass(const Message_Poster &post, const Frame_Reader &readFrame, const Text_Finder &find);

  // Whether the current line waits on something outside the script (a
  // text to show or go, the game's clock, a file) rather than for a count
  // of passes.
  bool Waiting() const;

  const std::string &Error() const { return error; }
  const std::vector<Line> &Lines() const { return lines; }

 private:
  // The passes a line takes.
  static uint32_t Pass_Count(const Line &line);
  bool Take_Screenshot(const Line &line, const Frame_Reader &readFrame);
  static bool Find_Text(const Line &line, const Text_Finder &find, Text_Place &place);
  Pass Fail_Not_Shown(const Line &line);
  Pass Fail_Still_Shown(const Line &line);
  Pass Play_Wait_Time(const Line &line);
  Pass Play_Wait_File(const Line &line);

  std::vector<Line> lines;
  size_t next = 0;
  // Passes already spent on the current line.
  uint32_t step = 0;
  // Mouse key flags of the buttons the script holds down.
  uint32_t heldButtons = 0;
  // Virtual-key codes held by keydown, in the order pressed.
  std::vector<uint32_t> heldKeys;
  bool failed = false;
  std::string error;
  Game_Clock gameClock;
  Game_Presence gamePresence;
  Wall_Clock wallClock;
  // Where the played input left the cursor.
  bool cursorKnown = false;
  int32_t cursorX = 0;
  int32_t cursorY = 0;
  // Passes still to go by between a button's move and the button.
  uint32_t settling = 0;
  // The current waittime or waitfile line: when it began on the machine's
  // clock; for waittime also the game time gone by since, and the clock's
  // last reading while a game ran.
  uint32_t waitBeganMs = 0;
  uint64_t waitedMs = 0;
  bool gameClockRead = false;
  uint32_t lastGameMs = 0;
  // When a game last ran during the current waittime, on the machine's clock.
  uint32_t gameSeenMs = 0;
};
