#include "core/Report_Error.h"

#include "core/Text_Encoding.h"
#include "platform/Message_Box.h"

#include <cstdarg>
#include <cstdio>

void Report_Error(const char *format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (written < 0) {
    text[0] = '\0';
  }
  // The platform box is a window of its own with the desktop's cursor, so the
  // game's hidden cursor needs no showing and hiding around it.
  // Through wide text, so that bytes from a peer that are no UTF-8 (or a
  // character cut at the limit) show as U+FFFD rather than break the box.
  platform::Show_Message_Box("Report", Wide_To_Utf8(Utf8_To_Wide(text)), platform::Message_Box_Buttons::Ok);
}
