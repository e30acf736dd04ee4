#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The one place where text changes encoding. In memory the game keeps wide
// text (32-bit wchar_t here); files and the wire carry UTF-16LE; the host's
// file names and terminal take UTF-8; the "ANSI" code page of narrow game
// text is Windows-1252.

// UTF-16 code units to wide text. Unpaired surrogates become U+FFFD.
std::wstring Utf16_To_Wide(std::u16string_view units);
// Wide text to UTF-16 code units; characters above U+FFFF become pairs.
std::u16string Wide_To_Utf16(std::wstring_view text);
// The number of units Wide_To_Utf16 gives for the text.
size_t Utf16_Length(std::wstring_view text);

// Little-endian UTF-16 bytes (an odd trailing byte is ignored).
std::wstring Utf16le_Bytes_To_Wide(const uint8_t *bytes, size_t byteCount);
std::string Wide_To_Utf16le_Bytes(std::wstring_view text);

// UTF-8. Malformed sequences become U+FFFD.
std::wstring Utf8_To_Wide(std::string_view text);
std::string Wide_To_Utf8(std::wstring_view text);

// Windows-1252. Every byte converts; a wide character with no byte in the
// code page makes Wide_To_Ansi fail (it returns false and leaves out empty).
std::wstring Ansi_To_Wide(std::string_view text);
bool Wide_To_Ansi(std::wstring_view text, std::string &out);
