#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The whole of a game file, read through the file manager: a file on disk or
// inside a pack, which hands out its bytes only whole. False, with the bytes
// empty, when no manager runs, the file does not open or cannot be read; an
// empty file reads as true with no bytes.
bool Read_Game_File_Bytes(std::string_view name, std::vector<uint8_t> &bytes);
