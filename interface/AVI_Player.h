#pragma once

#include "interface/Click_Watcher.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Window;
}

// Plays one video over the whole drawing area of the main window and
// returns when it has ended, a key is pressed or the left button is
// released. It pumps the window's messages itself meanwhile; a close of
// the window ends the video and is left queued for the run loop.
class AVI_Player : public Click_Watcher {
 public:
  enum class Outcome : uint8_t { Ended, Skipped, Missing, Unplayable };

  // window is borrowed. beforePass, when set, runs at the start of every
  // turn of the loop (the input script of a headless run).
  explicit AVI_Player(platform::Window &window, std::function<void()> beforePass = {});

  // 1 when nothing could be shown on the window at all, else 0 (also for a
  // file that is missing or cannot be played). The file name is relative
  // to the working directory.
  int32_t Play(const std::wstring &file);
  // How the last Play ended and how many frames it showed.
  Outcome Last_Outcome() const { return outcome; }
  uint32_t Frames_Shown() const { return framesShown; }

  // A key press or a left-button release stops the video.
  const platform::Window_Message &Watch_Message(const platform::Window_Message &message) override;
  bool Stop_Requested() const { return stop; }

  // "ended", "skipped", "missing" or "unplayable".
  static const char *Outcome_Name(Outcome outcome);

 private:
  // The longest a frame is waited for after the one before, and how often
  // the window's messages are taken meanwhile.
  static constexpr std::chrono::milliseconds MAX_FRAME_WAIT{1000};
  static constexpr std::chrono::milliseconds WAIT_SLICE{10};

  // Takes the window's messages: a key, a click or a close stops the video.
  void Take_Messages();
  void Show_Frame(int32_t width, int32_t height, const uint8_t *rgba);

  platform::Window &window;
  std::function<void()> beforePass;
  bool stop = false;
  Outcome outcome = Outcome::Missing;
  uint32_t framesShown = 0;
  bool closeSeen = false;
};
