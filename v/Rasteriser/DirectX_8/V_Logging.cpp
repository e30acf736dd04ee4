/*
 * Provides the numbered log channels and the formatted printing that feeds them.
 */
#include "v/Rasteriser/DirectX_8/V_Logging.h"

#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <cstdarg>
#include <cstdio>

namespace V_Logging {

// Drops the text, so Engine_Log_Printf answers 0 for these channels whether logging is on or off.
int32_t QV_Trace::Write(const char *) { return 0; }

QV_Trace *Channel(const int32_t number) {
  // Built on the first call and kept for the whole program. The order must follow the numbers, as
  // the lookup subtracts FIRST_CHANNEL: 13 finds index 4.
  static QV_Trace channels[] = {QV_Trace(9),  QV_Trace(10), QV_Trace(11), QV_Trace(12), QV_Trace(13),
                                QV_Trace(14), QV_Trace(15), QV_Trace(16), QV_Trace(17)};
  if (number < FIRST_CHANNEL || number > LAST_CHANNEL) {
    return nullptr;
  }
  return &channels[number - FIRST_CHANNEL];
}

}  // namespace V_Logging

int32_t Engine_Log_Printf(V_Logging::Base &channel, const char *format, ...) {
  if (Engine_options::Instance().enable_logging.Get() == 0) {
    return 0;
  }
  char buffer[500];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof(buffer), format, arguments);
  va_end(arguments);
  return channel.Write(buffer);
}
