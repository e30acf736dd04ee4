#include "platform/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// The GL driver is unloaded when the last context goes, and the allocations
// it never frees then show up as leaks with no module to name. Pinning the
// loaded driver modules keeps them named, so the suppression below matches.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:_dri.so\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\n";
}

namespace {

// The software renderer's worker threads can still be exiting when the
// process ends, and on machines with few cores that crashes the leak checker.
// Set before any context exists, so the renderer draws on the calling thread.
[[maybe_unused]] const int singleThreadedRenderer = setenv("LP_NUM_THREADS", "0", 0);

int Pin_Driver_Module(dl_phdr_info *info, size_t, void *) {
  const char *const name = info->dlpi_name;
  const bool isDriver = name != nullptr && (std::strstr(name, "_dri.so") != nullptr ||
                                            std::strstr(name, "_mesa") != nullptr);
  if (isDriver) {
    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}

}  // namespace

// Called by every test that opens a window, while the window is open.
void Pin_Gl_Driver_Modules() { dl_iterate_phdr(Pin_Driver_Module, nullptr); }

namespace {

std::vector<platform::Window_Message> Drain(platform::Window &window) {
  std::vector<platform::Window_Message> messages;
  platform::Window_Message message;
  while (window.Poll_Message(message)) {
    messages.push_back(message);
  }
  return messages;
}

void Push_Text(const char *utf8) {
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

}  // namespace

TEST(Window, OpensHeadlessWithAtLeastGl21) {
  platform::Window window("test", 64, 48, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Pin_Gl_Driver_Modules();
  EXPECT_TRUE(window.Gl_Major_Version() > 2 ||
              (window.Gl_Major_Version() == 2 && window.Gl_Minor_Version() >= 1))
      << window.Gl_Major_Version() << "." << window.Gl_Minor_Version();
  EXPECT_EQ(window.Width(), 64);
  EXPECT_EQ(window.Height(), 48);
  EXPECT_TRUE(window.Make_Current());
}

TEST(Window, RefusesEmptySize) {
  const platform::Window window("test", 0, 48, false);
  EXPECT_FALSE(window.Is_Valid());
  EXPECT_FALSE(window.Error().empty());
}

TEST(Window, PollIsNonBlockingAndKeepsOrder) {
  platform::Window window("test", 32, 32, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Pin_Gl_Driver_Modules();
  Drain(window);
  platform::Window_Message message;
  EXPECT_FALSE(window.Poll_Message(message));

  platform::Window_Message posted;
  posted.code = platform::Window_Message_Code::Size;
  posted.x = 10;
  posted.y = 20;
  window.Post_Message(posted);
  posted.code = platform::Window_Message_Code::Close;
  window.Post_Message(posted);
  const std::vector<platform::Window_Message> got = Drain(window);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].code, platform::Window_Message_Code::Size);
  EXPECT_EQ(got[0].x, 10);
  EXPECT_EQ(got[0].y, 20);
  EXPECT_EQ(got[1].code, platform::Window_Message_Code::Close);
}

TEST(Window, TranslatesSystemEventsIntoOwnCodes) {
  platform::Window window("test", 32, 32, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Pin_Gl_Driver_Modules();
  Drain(window);

  SDL_Event key;
  std::memset(&key, 0, sizeof key);
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  key.key.repeat = 1;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  SDL_Event button;
  std::memset(&button, 0, sizeof button);
  button.type = SDL_MOUSEBUTTONUP;
  button.button.button = SDL_BUTTON_RIGHT;
  button.button.x = 5;
  button.button.y = 7;
  ASSERT_EQ(SDL_PushEvent(&button), 1);
  // Two-byte and four-byte UTF-8 sequences become one character each.
  Push_Text("a\xC3\xA9\xF0\x9F\x98\x80");

  const std::vector<platform::Window_Message> got = Drain(window);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].code, platform::Window_Message_Code::Key_Down);
  EXPECT_EQ(got[0].key, 4u);  // the usage id of the A key
  EXPECT_EQ(got[0].repeat, 1u);
  EXPECT_EQ(got[1].code, platform::Window_Message_Code::Mouse_Button_Up);
  EXPECT_EQ(got[1].button, 3u);
  EXPECT_EQ(got[1].x, 5);
  EXPECT_EQ(got[1].y, 7);
  const uint32_t expected[] = {0x61u, 0xE9u, 0x1F600u};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got[2 + i].code, platform::Window_Message_Code::Char);
    EXPECT_EQ(got[2 + i].character, expected[i]);
  }
}
