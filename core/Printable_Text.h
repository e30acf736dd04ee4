#pragma once

#include <string>
#include <string_view>

// Text from a file or another machine (a name, a path, a chat line) made
// fit for a report or warning line: every control character (line breaks,
// the escape that starts a terminal sequence, C1 codes; not the tab) is
// written as \xNN, so what others wrote can neither start a line of its own
// nor drive the terminal; the direction marks and embeddings that reorder
// text (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069) are written as
// \uNNNN, so that they cannot make a line read otherwise. Everything else
// is kept as it is.
std::wstring Printable_Text(std::wstring_view text);
// Bytes as UTF-8, or as any single-byte set: control bytes below 0x80 are
// written as \xNN, and C1 codes in their UTF-8 form (0xC2 0x80..0x9F) as
// \xNN of the code; the direction controls in their UTF-8 form as \uNNNN.
std::string Printable_Text(std::string_view text);
// The wide text printable, as UTF-8.
std::string Printable_Utf8(std::wstring_view text);
