#include "core/TLexer.h"

#include "platform/Message_Box.h"

#include <cstdio>

void Show_New_Line_In_String_Box(const int32_t line) {
  char text[64];
  std::snprintf(text, sizeof text, "New line in string constant on line %d", static_cast<int>(line));
  platform::Show_Message_Box("", text, platform::Message_Box_Buttons::Ok);
}

template class TLexer<char, int32_t, -1>;
template class TLexer<char16_t, int32_t, -1>;
