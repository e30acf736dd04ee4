#pragma once

#include <functional>
#include <string>

// The game's developer trace: formatted texts about internal inconsistencies.
// In a normal run it writes nothing; a sink can be installed to see them
// (tests capture them, QUELLVANE_TRACE=1 sends them to standard error).
// Formats are always the program's own literals, never outside text.
void Diagnostic_Trace(const char *format, ...) __attribute__((format(printf, 1, 2)));

using Diagnostic_Sink = std::function<void(const std::string &text)>;

// Installs a sink (an empty one restores the default) and returns the previous one.
Diagnostic_Sink Set_Diagnostic_Sink(Diagnostic_Sink sink);
