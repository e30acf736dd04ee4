/*
 * Checks the conversions between wide strings and UTF-16, UTF-8 and Windows-1252 by comparing
 * results with literal code units and bytes, covering characters outside the basic plane,
 * malformed input and characters the target encoding lacks.
 */
#include "core/Text_Encoding.h"

#include <gtest/gtest.h>

namespace text_encoding_test {

TEST(Text_Encoding, Utf16RoundTripsAcrossPlanes) {
  const std::wstring text = L"Ab\u00e9\u20ac\U0001F600z";
  const std::u16string units = Wide_To_Utf16(text);
  EXPECT_EQ(units.size(), 7u);  // the emoji takes a surrogate pair
  EXPECT_EQ(Utf16_To_Wide(units), text);
  const std::string bytes = Wide_To_Utf16le_Bytes(L"A\u20ac");
  // The length 4 is given because the second byte is zero: U+0041 is stored as 41 00, and a plain
  // C string would end there.
  EXPECT_EQ(bytes, std::string("A\0\xac\x20", 4));
  EXPECT_EQ(Utf16le_Bytes_To_Wide(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), L"A\u20ac");
}

TEST(Text_Encoding, UnpairedSurrogatesAndBadUtf8BecomeReplacement) {
  EXPECT_EQ(Utf16_To_Wide(std::u16string(u"a\xD800" u"b")), L"a\uFFFDb");
  EXPECT_EQ(Utf16_To_Wide(std::u16string(1, u'\xDC00')), L"\uFFFD");
  EXPECT_EQ(Utf8_To_Wide("a\xC3"), L"a\uFFFD");            // truncated sequence
  EXPECT_EQ(Utf8_To_Wide("\xC0\xAF"), L"\uFFFD");          // overlong form
  EXPECT_EQ(Utf8_To_Wide("\xE2\x82\xAC!"), L"\u20ac!");
  EXPECT_EQ(Wide_To_Utf8(L"\u00e9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(Text_Encoding, AnsiIsWindows1252) {
  EXPECT_EQ(Ansi_To_Wide("\x80\x81\xE9"), L"\u20ac\u0081\u00e9");
  std::string out;
  ASSERT_TRUE(Wide_To_Ansi(L"\u20ac\u00e9x", out));
  EXPECT_EQ(out, "\x80\xE9x");
  EXPECT_FALSE(Wide_To_Ansi(L"\u4e2d", out));
  // A failed conversion also empties the output, which still held the three bytes of the call
  // before.
  EXPECT_TRUE(out.empty());
}

}  // namespace text_encoding_test
