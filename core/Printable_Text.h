#pragma once

#include <string>
#include <string_view>

// Text from a file or another machine (a name, a path, a chat line) made
// fit for a report or warning line: every control character (line breaks,
// the escape that starts a terminal sequence, C1 codes; not the tab) is
// written as \xNN, so what others wrote can neither start a line of its own
// nor drive the terminal. Everything else is kept as it is.
std::wstring Printable_Text(std::wstring_view text);
// Bytes as UTF-8, or as any single-byte set: control bytes below 0x80 are
// written as \xNN, and C1 codes in their UTF-8 form (0xC2 0x80..0x9F) as
// \xNN of the code.
std::string Printable_Text(std::string_view text);
// The wide text printable, as UTF-8.
std::string Printable_Utf8(std::wstring_view text);
