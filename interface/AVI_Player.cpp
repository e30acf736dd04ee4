#include "interface/AVI_Player.h"

#include "core/Text_Encoding.h"
#include "platform/Video_File.h"
#include "platform/Video_Frame_Blit.h"
#include "platform/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

Click_Watcher *Click_Watcher_Slot = nullptr;

namespace {

// Clears the slot however the play ends.
class Watching {
 public:
  explicit Watching(Click_Watcher &watcher) { Click_Watcher_Slot = &watcher; }
  ~Watching() { Click_Watcher_Slot = nullptr; }
  Watching(const Watching &) = delete;
  Watching &operator=(const Watching &) = delete;
};

}  // namespace

AVI_Player::AVI_Player(platform::Window &window, std::function<void()> beforePass)
    : window(window), beforePass(std::move(beforePass)) {}

const char *AVI_Player::Outcome_Name(const Outcome outcome) {
  switch (outcome) {
    case Outcome::Ended:
      return "ended";
    case Outcome::Skipped:
      return "skipped";
    case Outcome::Missing:
      return "missing";
    case Outcome::Unplayable:
      return "unplayable";
  }
  return "unplayable";
}

const platform::Window_Message &AVI_Player::Watch_Message(const platform::Window_Message &message) {
  using Code = platform::Window_Message_Code;
  if (message.code == Code::Key_Down ||
      (message.code == Code::Mouse_Button_Up && message.button == platform::MOUSE_BUTTON_LEFT)) {
    stop = true;
  }
  return message;
}

void AVI_Player::Take_Messages() {
  platform::Window_Message message;
  while (window.Poll_Message(message)) {
    if (Click_Watcher_Slot != nullptr) {
      Click_Watcher_Slot->Watch_Message(message);
    }
    if (message.code == platform::Window_Message_Code::Close) {
      closeSeen = true;
      stop = true;
    }
  }
}

// Each turn takes the window's messages, then shows the next frame once its
// time has come. A close of the window ends the video and stays queued, so
// that the run loop after it ends too.
int32_t AVI_Player::Play(const std::wstring &file) {
  framesShown = 0;
  stop = false;
  if (!window.Is_Valid()) {
    outcome = Outcome::Unplayable;
    return 1;
  }
  platform::Video_File video;
  switch (video.Open(Wide_To_Utf8(file))) {
    case platform::Video_File::Open_Result::Missing:
      outcome = Outcome::Missing;
      return 0;
    case platform::Video_File::Open_Result::Unplayable:
      outcome = Outcome::Unplayable;
      return 0;
    case platform::Video_File::Open_Result::Opened:
      break;
  }
  const Watching watching(*this);
  closeSeen = false;
  outcome = Outcome::Ended;
  auto start = std::chrono::steady_clock::now();
  auto lastShown = start;
  while (true) {
    if (beforePass) {
      beforePass();
    }
    Take_Messages();
    if (stop) {
      outcome = Outcome::Skipped;
      break;
    }
    if (!video.Next_Frame()) {
      break;
    }
    // The time stamp is the file's word: a frame due later than the longest
    // wait after the last one, or at no time at all, is shown after that
    // wait, and the clock moves with it. Input is taken while waiting.
    const double stamp = video.Frame_Time();
    const auto latest = lastShown + MAX_FRAME_WAIT;
    auto due = std::isfinite(stamp) ? start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(std::clamp(stamp, -1e6, 1e6)))
                                    : latest;
    if (due > latest) {
      // The frames after it keep their spacing from this one.
      start -= due - latest;
      due = latest;
    }
    while (!stop && std::chrono::steady_clock::now() < due) {
      std::this_thread::sleep_until(std::min(due, std::chrono::steady_clock::now() + WAIT_SLICE));
      Take_Messages();
    }
    if (stop) {
      outcome = Outcome::Skipped;
      break;
    }
    platform::Show_Video_Frame(window, video.Width(), video.Height(), video.Pixels().data());
    lastShown = std::chrono::steady_clock::now();
    ++framesShown;
  }
  if (closeSeen) {
    platform::Window_Message close;
    close.code = platform::Window_Message_Code::Close;
    window.Post_Message(close);
  }
  stop = false;
  return 0;
}
