/*
 * Builds a channel's text, a dated header, from the current local time or from a time given.
 */
#include "core/Log_Stream.h"

#include <cstdio>

namespace {

constexpr const char *WEEKDAYS[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

std::tm Local_Time_Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

Log_Stream::Log_Stream(const int32_t bufferSize) : Log_Stream(bufferSize, Local_Time_Now()) {}

Log_Stream::Log_Stream(const int32_t bufferSize, const std::tm &when) {
  // A negative size cast to size_t would be huge and make reserve throw, so it counts as 0.
  text.reserve(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 0);
  text = Format_Header(when);
}

std::string Log_Stream::Format_Header(const std::tm &when) {
  const bool knownDay = when.tm_wday >= 0 && when.tm_wday < 7;
  char header[64];
  // tm_mon counts from 0 and tm_year from 1900: 2 and 105 print as 03 and 2005.
  std::snprintf(header, sizeof(header), "(%s %02d/%02d/%04d %02d:%02d:%02d)\n\n",
                knownDay ? WEEKDAYS[when.tm_wday] : "???", when.tm_mday, when.tm_mon + 1, when.tm_year + 1900,
                when.tm_hour, when.tm_min, when.tm_sec);
  return header;
}
