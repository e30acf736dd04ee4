/*
 * Formats a message and hands it to the sink, or to stderr when no sink is set and tracing is
 * enabled; with neither, it returns before formatting.
 */
#include "core/Diagnostic_Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

Diagnostic_Sink &Current_Sink() {
  static Diagnostic_Sink sink;
  return sink;
}

bool Trace_To_Stderr() {
  // The environment is read once, so later changes to the variable have no effect.
  static const bool enabled = [] {
    const char *v = std::getenv("QUELLVANE_TRACE");
    return v != nullptr && v[0] == '1';
  }();
  return enabled;
}

}  // namespace

void Diagnostic_Trace(const char *format, ...) {
  const Diagnostic_Sink &sink = Current_Sink();
  if (!sink && !Trace_To_Stderr()) {
    return;
  }
  va_list args;
  va_start(args, format);
  // Measuring uses up an argument list, so it runs on a copy and leaves args for the real
  // formatting.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  if (sink) {
    sink(text);
  } else {
    std::fputs(text.c_str(), stderr);
  }
}

Diagnostic_Sink Set_Diagnostic_Sink(Diagnostic_Sink sink) {
  return std::exchange(Current_Sink(), std::move(sink));
}
