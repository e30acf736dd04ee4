#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// The checks start-up makes of the machine and the data before any window
// opens, as pure decisions so that their edges can be tried without such a
// machine.

// 127 MiB: a machine reporting "128 MB" keeps some for itself.
constexpr uint64_t PHYSICAL_MEMORY_MIN = 133169152;
// 417 MiB of memory and swap together.
constexpr uint64_t MEMORY_AND_SWAP_MIN = 437256192;

enum class Memory_Check : uint8_t {
  Enough,
  // The game goes on after a warning.
  Little_Swap,
  // The game cannot run.
  Too_Little_Memory,
};

Memory_Check Check_Memory(uint64_t physical, uint64_t physicalAndSwap);
// The totals of this machine.
Memory_Check Check_This_Machine();

// The fourth of the four numbers of a file version ("1, 0, 0, 123" or
// "1.0.0.123"); -1 when it does not hold four.
int32_t Parse_Build_Number(std::string_view fileVersion);
// This program's file version: its version and its build number.
std::string Exe_File_Version();

// The decimal value that starts a data version text, as "version.txt"
// holds it (leading blanks and a sign allowed, 0 when there is none); only
// its first 259 bytes count.
int32_t Data_Version_Value(std::string_view text);

// The language file's text with its first two "%d" replaced by the numbers,
// in order. The text is never used as a format itself.
std::wstring Replace_Two_Numbers(std::wstring_view text, int32_t first, int32_t second);

enum class Data_Check : uint8_t {
  Good,
  // "This Is New Data.txt" is missing.
  Old_Data,
  // "version.txt" names another build.
  Wrong_Build,
};

// Opens the two files through the game's file manager; a missing
// "version.txt" is no check. dataVersion is the data's value for the
// message of Wrong_Build.
Data_Check Check_Data(int32_t buildNumber, int32_t &dataVersion);
