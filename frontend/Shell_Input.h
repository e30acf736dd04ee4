#pragma once

#include "PelmWindows/Input_Script.h"

#include <cstdint>
#include <string>

namespace DirectX_8 {
class Driver;
}
namespace platform {
class Window;
}

// What plays the player's part in a run without one: the input script, one
// screenshot after a delay, and a frame limit. Runs at the start of every
// pass of every loop. The run ends when the script ends, fails or quits,
// after the screenshot when there is no script, at the frame limit, or
// once a termination signal has come.
class Shell_Input {
 public:
  // All borrowed; script and driver may be null.
  Shell_Input(platform::Window &window, DirectX_8::Driver *driver, Input_Script *script);

  void Set_Screenshot(const std::string &file, uint32_t afterMs);
  void Set_Frame_Limit(uint32_t frames) { frameLimit = frames; }
  // The frame rate printed at the frame limit counts from here: a game's
  // frames, not its loading.
  void Restart_Frame_Clock();

  void Pass();
  // The intro videos are over and the front end draws its first frame: the
  // screenshot's delay counts from here, and no screenshot is taken of a
  // video.
  void Front_End_Starts();
  // The script failed or the screenshot could not be written.
  bool Failed() const { return failed; }

 private:
  void Play_Script();
  void Pace_Waiting_Pass();
  static bool Find_Text(const std::wstring &text, Input_Script::Text_Place &place);
  void Take_Screenshot();
  void Close_Window();
  // Printed when the frame limit ends the run.
  void Report_Frame_Rate() const;

  platform::Window &window;
  DirectX_8::Driver *driver;
  Input_Script *script;
  std::string screenshotFile;
  uint32_t screenshotAfterMs = 0;
  bool screenshotTaken = false;
  bool frontEnd = false;
  uint32_t frontEndTick = 0;
  uint32_t frontEndPasses = 0;
  uint32_t clockTick = 0;
  uint32_t clockPasses = 0;
  uint32_t passes = 0;
  uint32_t frameLimit = 0;
  // While the script waits on the game, one pass every this many
  // milliseconds still sees what it waits for within a frame of its coming.
  static constexpr uint32_t WAITING_PASS_MS = 50;
  // When the last pass of a wait began; paced only from a wait's second pass.
  bool waitingPaced = false;
  uint32_t waitingPassTick = 0;
  bool closing = false;
  bool failed = false;
};
