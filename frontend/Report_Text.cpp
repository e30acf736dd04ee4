/*
 * Blanks out the characters below 0x20 and from 0x7F to 0x9F, then encodes as UTF-8.
 */
#include "frontend/Report_Text.h"

#include "core/Text_Encoding.h"

std::string Report_Text(const std::wstring &text) {
  std::wstring shown = text;
  for (wchar_t &c : shown) {
    if (c < L' ' || (c >= L'\x7F' && c <= L'\x9F')) {
      c = L' ';
    }
  }
  return Wide_To_Utf8(shown);
}
