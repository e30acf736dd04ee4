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

}  // namespace

}  // namespace input_method_test
