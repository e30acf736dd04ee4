// The video player: what stops a video, a missing or broken file, and a
// video played to its end on a real (offscreen) window.

#include "interface/AVI_Player.h"

#include "Gl_Window_Leak_Check.h"

#include "platform/Video_File.h"
#include "platform/Window.h"
#include "tests/core/Temp_Directory.h"
#include "tests/platform/Raw_Avi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace avi_player_test {

namespace {

platform::Window_Message Message(const platform::Window_Message_Code code, const uint32_t button = 0) {
  platform::Window_Message message;
  message.code = code;
  message.button = button;
  return message;
}

// A short video of solid frames, its colour changing with each frame.
void Write_Video(const std::string &path, const int32_t frames) {
  platform::Video_Writer writer;
  ASSERT_TRUE(writer.Open(path, 64, 48, 25)) << writer.Error();
  std::vector<uint8_t> rgba(64 * 48 * 4);
  for (int32_t frame = 0; frame < frames; ++frame) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = static_cast<uint8_t>(frame * 20);
      rgba[i + 1] = 128;
      rgba[i + 2] = 40;
      rgba[i + 3] = 255;
    }
    ASSERT_TRUE(writer.Write_Frame(rgba)) << writer.Error();
  }
  ASSERT_TRUE(writer.Close()) << writer.Error();
}

class AVI_Player_Test : public ::testing::Test {
 protected:
  AVI_Player_Test() { Note_Gl_Window_Opened(); }
  platform::Window window{"video", 160, 120, false};
  Temp_Directory folder;
};

TEST_F(AVI_Player_Test, AKeyPressOrALeftReleaseStopsTheVideoARightClickOrAMoveDoesNot) {
  using Code = platform::Window_Message_Code;
  struct Case {
    platform::Window_Message message;
    bool stops;
  };
  const Case cases[] = {
      {Message(Code::Key_Down), true},
      {Message(Code::Mouse_Button_Up, platform::MOUSE_BUTTON_LEFT), true},
      {Message(Code::Mouse_Button_Up, platform::MOUSE_BUTTON_RIGHT), false},
      {Message(Code::Mouse_Button_Down, platform::MOUSE_BUTTON_LEFT), false},
      {Message(Code::Mouse_Move), false},
      {Message(Code::Key_Up), false},
  };
  for (const Case &c : cases) {
    AVI_Player player(window);
    player.Watch_Message(c.message);
    EXPECT_EQ(player.Stop_Requested(), c.stops) << static_cast<int>(c.message.code);
  }
}

TEST_F(AVI_Player_Test, AMissingOrUnplayableFileReturnsAtOnceWithNothingShown) {
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  AVI_Player player(window);
  EXPECT_EQ(player.Play((folder.path / "Corvanta.avi").wstring()), 0);
  EXPECT_EQ(player.Last_Outcome(), AVI_Player::Outcome::Missing);
  std::ofstream((folder.path / "Broken.avi").string()) << "not a video at all";
  EXPECT_EQ(player.Play((folder.path / "Broken.avi").wstring()), 0);
  EXPECT_EQ(player.Last_Outcome(), AVI_Player::Outcome::Unplayable);
  EXPECT_EQ(player.Frames_Shown(), 0u);
}

TEST_F(AVI_Player_Test, AVideoPlaysEveryFrameToItsEndUnlessAKeyEndsIt) {
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  const std::string path = (folder.path / "Intro.avi").string();
  Write_Video(path, 6);
  AVI_Player player(window);
  EXPECT_EQ(player.Play(folder.path.wstring() + L"/Intro.avi"), 0);
  EXPECT_EQ(player.Last_Outcome(), AVI_Player::Outcome::Ended);
  EXPECT_EQ(player.Frames_Shown(), 6u);

  // A key pressed during the third turn: two frames were shown.
  int32_t turns = 0;
  AVI_Player skipped(window, [&] {
    if (++turns == 3) {
      window.Post_Message(Message(platform::Window_Message_Code::Key_Down));
    }
  });
  EXPECT_EQ(skipped.Play(folder.path.wstring() + L"/Intro.avi"), 0);
  EXPECT_EQ(skipped.Last_Outcome(), AVI_Player::Outcome::Skipped);
  EXPECT_EQ(skipped.Frames_Shown(), 2u);
  EXPECT_EQ(Click_Watcher_Slot, nullptr);
}

// Ends the process, naming what it waited for, when the holder is still
// there after the bound: a wait without end shows as a failure, not as a
// test that never ends.
class Watchdog {
 public:
  Watchdog(const char *what, const std::chrono::seconds bound)
      : thread([this, what, bound] {
          std::unique_lock<std::mutex> lock(mutex);
          if (!ended.wait_for(lock, bound, [this] { return done; })) {
            std::fprintf(stderr, "%s: still waiting after %lld s\n", what, static_cast<long long>(bound.count()));
            std::_Exit(1);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    ended.notify_one();
    thread.join();
  }

 private:
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread thread;
};

// The file's time stamps would hold the second frame a million seconds,
// with no input read meanwhile: each frame waits at most a second, so the
// three frames are played well within half a minute.
TEST_F(AVI_Player_Test, AVideoThatLiesAboutItsFrameRateWaitsAtMostASecondAFrame) {
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  // One frame every million seconds, as the stream tells it.
  Write_Raw_Avi((folder.path / "Corvanta.avi").string(), 8, 8, 3, 1000000, 1);
  AVI_Player player(window);
  const Watchdog bound("a video that lies about its frame rate", std::chrono::seconds(30));
  EXPECT_EQ(player.Play((folder.path / "Corvanta.avi").wstring()), 0);
  EXPECT_EQ(player.Last_Outcome(), AVI_Player::Outcome::Ended);
  EXPECT_EQ(player.Frames_Shown(), 3u);
}

}  // namespace

}  // namespace avi_player_test
