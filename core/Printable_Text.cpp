#include "core/Printable_Text.h"

#include "core/Text_Encoding.h"

namespace {

// A tab neither breaks a line nor drives a terminal, and files keep them.
bool Is_Control(const uint32_t code) { return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F); }

template <typename Text>
void Append_Escape(Text &out, const uint32_t code) {
  constexpr char DIGITS[] = "0123456789ABCDEF";
  out.push_back('\\');
  out.push_back('x');
  out.push_back(DIGITS[(code >> 4) & 0xF]);
  out.push_back(DIGITS[code & 0xF]);
}

}  // namespace

std::wstring Printable_Text(const std::wstring_view text) {
  std::wstring shown;
  shown.reserve(text.size());
  for (const wchar_t c : text) {
    if (Is_Control(static_cast<uint32_t>(c))) {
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
    const auto next = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0u;
    if (Is_Control(byte) && byte < 0x80) {
      Append_Escape(shown, byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      Append_Escape(shown, next);
      ++i;
    } else {
      shown.push_back(static_cast<char>(byte));
    }
  }
  return shown;
}

std::string Printable_Utf8(const std::wstring_view text) { return Wide_To_Utf8(Printable_Text(text)); }
