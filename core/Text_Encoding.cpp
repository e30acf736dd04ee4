/*
 * Converts text between wide strings and UTF-16, UTF-8 and Windows-1252. The byte forms of UTF-16
 * are a thin layer over the unit forms, which do the surrogate work. The UTF-8 and UTF-16
 * conversions put U+FFFD in place of what they cannot represent and so have no failure result;
 * Wide_To_Ansi reports failure instead of substituting. The functions share constants but no
 * changing state, so they can be called in any order.
 */
#include "core/Text_Encoding.h"

#include "platform/Byte_Reader.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Windows-1252 bytes 0x80-0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same value, as Windows does.
constexpr char16_t CP1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool Is_High_Surrogate(const char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool Is_Low_Surrogate(const char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The substitution comes before the length is chosen, so a surrogate or an oversized value leaves
// as the three bytes of U+FFFD.
void Append_Utf8(std::string &out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    c = REPLACEMENT;
  }
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // For U+20AC the three parts are 0x2, 0x02 and 0x2C, which gives the bytes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::wstring Utf16_To_Wide(const std::u16string_view units) {
  std::wstring out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t c = units[i];
    // The bound is tested before the next unit is read, so a high surrogate at the very end falls
    // through to the replacement branch.
    if (Is_High_Surrogate(c) && i + 1 < units.size() && Is_Low_Surrogate(units[i + 1])) {
      const char32_t low = units[++i];
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00)));
    } else if (Is_High_Surrogate(c) || Is_Low_Surrogate(c)) {
      out.push_back(static_cast<wchar_t>(REPLACEMENT));
    } else {
      out.push_back(static_cast<wchar_t>(c));
    }
  }
  return out;
}

std::u16string Wide_To_Utf16(const std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const wchar_t w : text) {
    char32_t c = static_cast<char32_t>(w);
    // This test must come before the split: 0x110000 would otherwise get 0xDC00, a low surrogate,
    // as its first unit.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      c = REPLACEMENT;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

size_t Utf16_Length(const std::wstring_view text) {
  size_t units = 0;
  for (const wchar_t w : text) {
    const char32_t c = static_cast<char32_t>(w);
    // Values past 0x10FFFF count as one because Wide_To_Utf16 writes the single unit U+FFFD for
    // them; the two functions must stay in step.
    units += c >= 0x10000 && c <= 0x10FFFF ? 2 : 1;
  }
  return units;
}

std::wstring Utf16le_Bytes_To_Wide(const uint8_t *bytes, const size_t byteCount) {
  std::u16string units(byteCount / 2, u'\0');
  platform::Byte_Reader reader(bytes, units.size() * 2);
  for (char16_t &unit : units) {
    unit = static_cast<char16_t>(reader.Read_U16());
  }
  return Utf16_To_Wide(units);
}

std::string Wide_To_Utf16le_Bytes(const std::wstring_view text) {
  const std::u16string units = Wide_To_Utf16(text);
  std::string out;
  out.reserve(units.size() * 2);
  for (const char16_t u : units) {
    // The low byte goes first whatever the host's byte order.
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

std::wstring Utf8_To_Wide(const std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    int extra = 0;
    char32_t c = 0;
    // The smallest value a sequence of this length may carry: C0 80 decodes to 0, below 0x80, and
    // is refused as overlong.
    char32_t minimum = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(static_cast<wchar_t>(REPLACEMENT));
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool good = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= text.size() || (static_cast<uint8_t>(text[j]) & 0xC0) != 0x80) {
        good = false;
        break;
      }
      c = (c << 6) | (static_cast<uint8_t>(text[j]) & 0x3F);
    }
    if (!good || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(static_cast<wchar_t>(REPLACEMENT));
      // A complete sequence with a bad value is skipped whole. After a broken one just the lead is
      // skipped, so the bytes behind it are examined again: E2 82 41 gives U+FFFD twice and then
      // "A".
      i = good ? j : i + 1;
      continue;
    }
    out.push_back(static_cast<wchar_t>(c));
    i = j;
  }
  return out;
}

std::string Wide_To_Utf8(const std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t w : text) {
    Append_Utf8(out, static_cast<char32_t>(w));
  }
  return out;
}

std::wstring Ansi_To_Wide(const std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (const char ch : text) {
    const uint8_t b = static_cast<uint8_t>(ch);
    out.push_back(b >= 0x80 && b < 0xA0 ? static_cast<wchar_t>(CP1252_HIGH[b - 0x80]) : static_cast<wchar_t>(b));
  }
  return out;
}

bool Wide_To_Ansi(const std::wstring_view text, std::string &out) {
  out.clear();
  // The text is built apart from out, so a failure halfway leaves out empty rather than partly
  // filled.
  std::string result;
  result.reserve(text.size());
  for (const wchar_t w : text) {
    const char32_t c = static_cast<char32_t>(w);
    // The range 0x80 to 0x9F is left to the table: U+0081 is found there, while U+0080 is not and
    // fails. U+20AC is entry 0 and becomes byte 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      result.push_back(static_cast<char>(c));
      continue;
    }
    int found = -1;
    for (int k = 0; k < 32; ++k) {
      if (CP1252_HIGH[k] == c) {
        found = k;
        break;
      }
    }
    if (found < 0) {
      return false;
    }
    result.push_back(static_cast<char>(0x80 + found));
  }
  out = std::move(result);
  return true;
}
