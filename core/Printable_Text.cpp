/*
 * Copies text through and swaps the characters that could break or reorder a line for ASCII
 * escapes. Both overloads share one test and one escape writer; the wide one judges each character
 * alone, the byte one must first recognise whole UTF-8 sequences. A backslash already in the text
 * is kept, so the result cannot be decoded back.
 */
#include "core/Printable_Text.h"

#include "core/Character_Kinds.h"
#include "core/Text_Encoding.h"

namespace {

// A tab neither breaks a line nor drives a terminal, and files keep them.
bool Is_Shown_Escaped(const uint32_t code) {
  return (Is_Control_Character(code) && code != '\t') || Is_Direction_Control(code);
}

// \xNN for a control character, \uNNNN for a direction control.
template <typename Text>
void Append_Escape(Text &out, const uint32_t code) {
  constexpr char DIGITS[] = "0123456789ABCDEF";
  out.push_back('\\');
  out.push_back(code > 0xFF ? 'u' : 'x');
  for (int32_t shift = code > 0xFF ? 12 : 4; shift >= 0; shift -= 4) {
    out.push_back(DIGITS[(code >> shift) & 0xF]);
  }
}

}  // namespace

std::wstring Printable_Text(const std::wstring_view text) {
  std::wstring shown;
  shown.reserve(text.size());
  for (const wchar_t c : text) {
    if (Is_Shown_Escaped(static_cast<uint32_t>(c))) {
      Append_Escape(shown, static_cast<uint32_t>(c));
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

std::string Printable_Text(const std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    // Zero past the end fits no pattern below, so a sequence cut short is copied as it stands.
    const auto next = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0u;
    const auto third = i + 2 < text.size() ? static_cast<uint8_t>(text[i + 2]) : 0u;
    // A three-byte UTF-8 sequence E2 8x xx holds U+2000..U+207F.
    const uint32_t general = 0x2000u | ((next & 0x3Fu) << 6) | (third & 0x3Fu);
    // A byte from 0x80 up may be part of a longer character, such as the 0x89 in C3 89, and must
    // not be escaped alone.
    if (Is_Shown_Escaped(byte) && byte < 0x80) {
      Append_Escape(shown, byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      Append_Escape(shown, next);
      ++i;
    } else if (byte == 0xD8 && next == 0x9C) {
      // U+061C, the Arabic letter mark.
      Append_Escape(shown, 0x061C);
      ++i;
    } else if (byte == 0xE2 && (next == 0x80 || next == 0x81) && (third & 0xC0u) == 0x80 &&
               Is_Direction_Control(general)) {
      // E2 80 AE, for example, gives 0x2000 | 0 | 0x2E = 0x202E.
      Append_Escape(shown, general);
      i += 2;
    } else {
      shown.push_back(static_cast<char>(byte));
    }
  }
  return shown;
}

std::string Printable_Utf8(const std::wstring_view text) { return Wide_To_Utf8(Printable_Text(text)); }
