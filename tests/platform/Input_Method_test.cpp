#include "platform/Input_Method.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace input_method_test {

namespace {

// The key symbols the input method is asked about: the layout's character
// when the key has one, else the key's own name; letters follow Shift and
// Caps Lock, which cancel each other.
TEST(Input_Method, Keys_Reach_The_Input_Method_As_Its_Key_Symbols) {
  struct Case {
    uint32_t virtualKey, character;
    bool shift, caps;
    uint32_t keysym;
  };
  const Case cases[] = {
      {'A', 0, false, false, 'a'},     {'A', 0, true, false, 'A'},      {'A', 0, false, true, 'A'},
      {'A', 0, true, true, 'a'},       {'2', 0, false, false, '2'},     {0x0D, 0, false, false, 0xFF0D},
      {0x21, 0, false, false, 0xFF55}, {0x22, 0, false, false, 0xFF56}, {0x10, 0, false, false, 0xFFE1},
      {0x7B, 0, false, false, 0xFFC9}, {0x60, 0, false, false, 0xFFB0}, {0xBA, 0, false, false, ';'},
      // The player's layout decides where it names the character.
      {'Q', 'a', false, false, 'a'},   {'E', 0xE9, false, false, 0xE9}, {'E', 0x20AC, false, false, 0x010020AC},
      {0x1F, 0, false, false, 0},      {'A', 0x1F, false, false, 'a'},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.keysym, platform::Input_Method::Keysym_Of(c.virtualKey, c.character, c.shift, c.caps))
        << std::hex << c.virtualKey << " " << c.character << " " << c.shift << c.caps;
  }
}

// A key the daemon has not answered 10 s after it was sent is overdue
// whatever else the daemon sends, unless its answer has come and waits to
// be run; a daemon still talking is pinged first, and is overdue only once
// the ping's reply (which follows anything it sent before) has come.
TEST(Input_Method, A_Key_Is_Overdue_Ten_Seconds_After_It_Was_Sent_Unless_Its_Answer_Has_Come) {
  using Wait = platform::Input_Method::Key_Wait;
  struct Case {
    uint64_t sinceSentMs;
    bool answerArrived, silent, pinged, pingAnswered;
    Wait wait;
  };
  const Case cases[] = {
      {9999, false, true, false, false, Wait::Waiting},   {10000, false, true, false, false, Wait::Overdue},
      {10000, true, true, false, false, Wait::Waiting},   {60000, true, false, true, true, Wait::Waiting},
      {10000, false, false, false, false, Wait::Ping},    {10000, false, false, true, false, Wait::Waiting},
      {10000, false, false, true, true, Wait::Overdue},   {9999, false, false, true, true, Wait::Waiting},
  };
  for (const Case &c : cases) {
    platform::Input_Method::Key_Wait_Facts facts;
    facts.sinceSentMs = c.sinceSentMs;
    facts.answerArrived = c.answerArrived;
    facts.silent = c.silent;
    facts.pinged = c.pinged;
    facts.pingAnswered = c.pingAnswered;
    EXPECT_EQ(c.wait, platform::Input_Method::Judge_Wait(facts))
        << c.sinceSentMs << " " << c.answerArrived << c.silent << c.pinged << c.pingAnswered;
  }
}

}  // namespace

}  // namespace input_method_test
