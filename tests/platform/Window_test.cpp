/*
 * Checks how a window turns SDL events into its own messages. Tests push hand-made events onto
 * SDL's queue or post messages straight to the window, then take them out with Poll_Message and
 * compare their order and fields. Opening a window can queue events of its own, so tests that
 * count messages empty the queue first. Keys, double clicks and wheel steps are expected in Win32
 * terms, and typed text as one message for each character.
 */
#include "platform/Window.h"

#include "Gl_Test_Process.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace window_test {

namespace {

// Ends because Poll_Message returns false at once when nothing is waiting. Each message is copied
// out, since the next call fills the same object again.
std::vector<platform::Window_Message> Drain(platform::Window &window) {
  std::vector<platform::Window_Message> messages;
  platform::Window_Message message;
  while (window.Poll_Message(message)) {
    messages.push_back(message);
  }
  return messages;
}

// ASSERT_EQ returns from the function it stands in, so this helper must return void, and a failed
// push ends the helper but not the test that called it.
void Push_Text(const char *utf8) {
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the buffer holds; the cleared event supplies the closing
  // zero.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

}  // namespace

TEST(Window, OpensHeadlessWithAtLeastGl21) {
  platform::Window window("test", 64, 48, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  // The minor version counts only when the major one is 2, so 3.0 passes although its minor
  // version is below 1.
  EXPECT_TRUE(window.Gl_Major_Version() > 2 ||
              (window.Gl_Major_Version() == 2 && window.Gl_Minor_Version() >= 1))
      << window.Gl_Major_Version() << "." << window.Gl_Minor_Version();
  EXPECT_EQ(window.Width(), 64);
  EXPECT_EQ(window.Height(), 48);
  EXPECT_TRUE(window.Make_Current());
}

TEST(Window, RefusesEmptySize) {
  // Construction does not report the failure itself; callers have to ask Is_Valid and can read the
  // reason from Error.
  const platform::Window window("test", 0, 48, false);
  EXPECT_FALSE(window.Is_Valid());
  EXPECT_FALSE(window.Error().empty());
}

TEST(Window, PollIsNonBlockingAndKeepsOrder) {
  platform::Window window("test", 32, 32, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  Drain(window);
  platform::Window_Message message;
  EXPECT_FALSE(window.Poll_Message(message));

  platform::Window_Message posted;
  posted.code = platform::Window_Message_Code::Size;
  posted.x = 10;
  posted.y = 20;
  window.Post_Message(posted);
  // The same object is changed and posted again, so the first message must have been copied into
  // the queue to come out as Size.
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
  Note_Gl_Window_Opened();
  Drain(window);

  SDL_Event key;
  // SDL_Event is a union, so clearing all of it keeps stray bytes out of the fields that are not
  // set here.
  std::memset(&key, 0, sizeof key);
  key.type = SDL_KEYDOWN;
  // Only the scancode is given and the key symbol stays zero, so the code expected below has to be
  // derived from the scancode.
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
  // One key, one button and three characters: the seven bytes of text are 'a', two bytes for
  // U+00E9 and four for U+1F600.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].code, platform::Window_Message_Code::Key_Down);
  EXPECT_EQ(got[0].key, 0x41u);  // the virtual-key code of the A key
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

// The pad's "." deletes with Num Lock off and types its point with it on;
// its digits likewise move or type.
TEST(Window, ThePadsKeysAreEditingKeysWithNumLockOffAndItsOwnWithItOn) {
  platform::Window window("test", 32, 32, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  Drain(window);

  // With Num Lock off the pad gives the Win32 codes for Delete, Home and Insert; with it on, those
  // for its point and digits. The last two rows are the counterparts that must not change: the
  // pad's plus without Num Lock, and the separate Delete key with it.
  const struct {
    SDL_Scancode code;
    uint16_t modifiers;
    uint32_t key;
  } cases[] = {
      {SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 0x2Eu},  {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 0x6Eu},
      {SDL_SCANCODE_KP_7, KMOD_NONE, 0x24u},       {SDL_SCANCODE_KP_7, KMOD_NUM, 0x67u},
      {SDL_SCANCODE_KP_0, KMOD_NONE, 0x2Du},       {SDL_SCANCODE_KP_0, KMOD_NUM, 0x60u},
      {SDL_SCANCODE_KP_PLUS, KMOD_NONE, 0x6Bu},    {SDL_SCANCODE_DELETE, KMOD_NUM, 0x2Eu},
  };
  for (const auto &c : cases) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = c.code;
    event.key.keysym.mod = c.modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  const std::vector<platform::Window_Message> got = Drain(window);
  // The loop below pairs messages with cases by index, so there must be exactly one message for
  // each key.
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(got[i].key, cases[i].key) << i;
  }
}

TEST(Window, ReportsButtonsAsWin32DoesWithDoubleClicksFlagsAndWheelNotches) {
  platform::Window window("test", 32, 32, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  Drain(window);

  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.clicks = 1;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  // SDL copies the event when it is pushed, so it can be reused. The click count of 2 turns this
  // press into a double click that replaces the second button-down message, which leaves four
  // messages in all.
  event.button.clicks = 2;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = -2;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  std::memset(&event, 0, sizeof event);
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = SDL_SCANCODE_F12;
  ASSERT_EQ(SDL_PushEvent(&event), 1);

  const std::vector<platform::Window_Message> got = Drain(window);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].code, platform::Window_Message_Code::Mouse_Button_Down);
  // Masked, so that other flags in the message do not matter.
  EXPECT_EQ(got[0].keyFlags & platform::KEY_FLAG_LEFT_BUTTON, platform::KEY_FLAG_LEFT_BUTTON);
  EXPECT_EQ(got[1].code, platform::Window_Message_Code::Mouse_Double_Click);
  // Win32 counts 120 for each wheel notch, so two notches towards the user give -2 * 120 = -240.
  EXPECT_EQ(got[2].wheelDelta, -240);
  EXPECT_EQ(got[3].key, 0x7Bu);
}

TEST(Window, APostedMouseMessageMovesTheReportedCursorWhenTaken) {
  platform::Window window("test", 64, 64, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  Drain(window);

  platform::Window_Message move;
  move.code = platform::Window_Message_Code::Mouse_Move;
  move.x = 12;
  move.y = 34;
  window.Post_Message(move);
  move.code = platform::Window_Message_Code::Mouse_Button_Down;
  move.x = 40;
  move.y = 50;
  window.Post_Message(move);

  int32_t x = 0;
  int32_t y = 0;
  platform::Window_Message taken;
  // Both messages are waiting by now, yet the cursor must stand at 12, 34: it moves when a message
  // is taken, not when it is posted.
  ASSERT_TRUE(window.Poll_Message(taken));
  ASSERT_TRUE(window.Cursor_Position(x, y));
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  ASSERT_TRUE(window.Poll_Message(taken));
  ASSERT_TRUE(window.Cursor_Position(x, y));
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);
}

TEST(Window, ReportsTheInputMethodsCompositionWithItsCursorAndItsEnd) {
  platform::Window window("test", 32, 32, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  Drain(window);

  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_TEXTEDITING;
  std::strncpy(event.edit.text, "x\xC3\xA9", sizeof event.edit.text - 1);
  // Start and length count characters, not bytes: the text is three bytes long but has two
  // characters, and the cursor stands after the first.
  event.edit.start = 1;
  event.edit.length = 1;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  // The long form hands over a text of its own, longer than the short
  // form's buffer.
  std::memset(&event, 0, sizeof event);
  event.type = SDL_TEXTEDITING_EXT;
  const std::string longText(40, 'k');
  // Whoever takes this event has to release the text with SDL_free, so it must come from SDL's own
  // allocator and not point into longText.
  event.editExt.text = SDL_strdup(longText.c_str());
  event.editExt.start = 40;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  std::memset(&event, 0, sizeof event);
  event.type = SDL_TEXTEDITING;
  // An editing event with empty text marks the end of the composition. It must still arrive as a
  // message, or the receiver would go on showing the old text.
  ASSERT_EQ(SDL_PushEvent(&event), 1);

  const std::vector<platform::Window_Message> got = Drain(window);
  ASSERT_EQ(got.size(), 3u);
  for (const platform::Window_Message &message : got) {
    EXPECT_EQ(message.code, platform::Window_Message_Code::Text_Editing);
  }
  EXPECT_EQ(got[0].text, L"x\u00E9");
  EXPECT_EQ(got[0].x, 1);
  EXPECT_EQ(got[0].y, 1);
  EXPECT_EQ(got[1].text, std::wstring(40, L'k'));
  EXPECT_EQ(got[1].x, 40);
  EXPECT_TRUE(got[2].text.empty());
}

}  // namespace window_test
