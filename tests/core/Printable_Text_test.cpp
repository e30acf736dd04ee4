#include "core/Printable_Text.h"

#include <gtest/gtest.h>

#include <string>

namespace printable_text_test {

namespace {

// Line breaks, the terminal's escape and C1 codes are shown as \xNN, the
// controls of the writing direction as \uNNNN; tabs,
// backslashes, letters beyond ASCII and bytes of a single-byte set stay.
TEST(Printable_Text, Control_Characters_Are_Escaped_And_Nothing_Else) {
  struct Case {
    const char *name;
    std::wstring wide;
    std::wstring shownWide;
    std::string bytes;
    std::string shownBytes;
  };
  const Case cases[] = {
      {"plain", L"Save_Games\\A b.sav", L"Save_Games\\A b.sav", "Save_Games\\A b.sav", "Save_Games\\A b.sav"},
      {"line breaks", L"a\nb\r", L"a\\x0Ab\\x0D", "a\nb\r", "a\\x0Ab\\x0D"},
      {"terminal escape", L"\x1b[31mred", L"\\x1B[31mred", "\x1b[31mred", "\\x1B[31mred"},
      {"nul and last C0", std::wstring(L"a\0b\x1f", 4), L"a\\x00b\\x1F", std::string("a\0b\x1f", 4),
       "a\\x00b\\x1F"},
      {"delete", L"a\x7f", L"a\\x7F", "a\x7f", "a\\x7F"},
      {"C1 codes", L"\x80\x9b\x9f", L"\\x80\\x9B\\x9F", "\xc2\x80\xc2\x9b\xc2\x9f", "\\x80\\x9B\\x9F"},
      {"tab", L"a\tb", L"a\tb", "a\tb", "a\tb"},
      {"past the controls", L"\xa0\xe9\x263a", L"\xa0\xe9\x263a", "\xc2\xa0\xc3\xa9\xe9\x9b\x9f", "\xc2\xa0\xc3\xa9\xe9\x9b\x9f"},
      {"a lone C2 byte at the end", L"", L"", "a\xc2", "a\xc2"},
      {"direction controls", L"a\x200e\x200f\x202a\x202e\x2066\x2069",
       L"a\\u200E\\u200F\\u202A\\u202E\\u2066\\u2069",
       "a\xe2\x80\x8e\xe2\x80\x8f\xe2\x80\xaa\xe2\x80\xae\xe2\x81\xa6\xe2\x81\xa9",
       "a\\u200E\\u200F\\u202A\\u202E\\u2066\\u2069"},
      {"beside the direction controls", L"\x200d\x2010\x2029\x202f\x2065\x206a",
       L"\x200d\x2010\x2029\x202f\x2065\x206a",
       "\xe2\x80\x8d\xe2\x80\x90\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
       "\xe2\x80\x8d\xe2\x80\x90\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
      {"a direction control cut short", L"", L"", "a\xe2\x80", "a\xe2\x80"},
      // The dot's low six bits would make U+202E of a sequence it is no part of.
      {"a direction control broken by a plain byte", L"", L"", "a\xe2\x80.b", "a\xe2\x80.b"},
      {"the Arabic letter mark", L"a\x061c\x061b", L"a\\u061C\x061b", "a\xd8\x9c\xd8\x9b", "a\\u061C\xd8\x9b"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Printable_Text(c.wide), c.shownWide);
    EXPECT_EQ(Printable_Text(std::string_view(c.bytes)), c.shownBytes);
  }
  EXPECT_EQ(Printable_Utf8(L"\x1b\xe9\n"), "\\x1B\xc3\xa9\\x0A");
}

}  // namespace

}  // namespace printable_text_test
