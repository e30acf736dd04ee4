#include "platform/Scan_Code.h"

#include <array>

namespace platform {

namespace {

struct Key_Place {
  uint32_t virtualKey;
  uint32_t scanCode;
};

// Every key the window names that has no run of codes of its own below.
constexpr std::array<Key_Place, 25> PLACES = {{
    {0x08, 14},  // Backspace
    {0x09, 15},  // Tab
    {0x0D, 28},  // Enter
    {0x10, 42},  // Shift
    {0x11, 29},  // Ctrl
    {0x12, 56},  // Alt
    {0x14, 58},  // Caps Lock
    {0x1B, 1},   // Esc
    {0x20, 57},  // Space
    {0x30, 11},  // 0
    {0x7A, 87},  // F11
    {0x7B, 88},  // F12
    {0xBA, 39},  // ;
    {0xBB, 13},  // =
    {0xBC, 51},  // ,
    {0xBD, 12},  // -
    {0xBE, 52},  // .
    {0xBF, 53},  // /
    {0xC0, 41},  // `
    {0xDB, 26},  // [
    {0xDC, 43},  // backslash
    {0xDD, 27},  // ]
    {0xDE, 40},  // '
    {0x6B, 78},  // numeric-pad +
    {0x6D, 74},  // numeric-pad -
}};

// A to Z.
constexpr std::array<uint8_t, 26> LETTERS = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

uint32_t Scan_Code_Of_Virtual_Key(const uint32_t virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    return LETTERS[virtualKey - 'A'];
  }
  // 1 to 9 sit in a row from scan code 2.
  if (virtualKey >= '1' && virtualKey <= '9') {
    return virtualKey - '1' + 2;
  }
  // F1 to F10 likewise from 59.
  if (virtualKey >= 0x70 && virtualKey <= 0x79) {
    return virtualKey - 0x70 + 59;
  }
  for (const Key_Place &place : PLACES) {
    if (place.virtualKey == virtualKey) {
      return place.scanCode;
    }
  }
  return 0;
}

}  // namespace platform
