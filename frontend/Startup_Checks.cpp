/*
 * Judges whether the machine has enough memory and whether the game data belongs to this build.
 * Check_This_Machine gathers its figures from sysinfo and leaves the decision to Check_Memory;
 * Check_Data looks at two data files and has Data_Version_Value read the number in one of them. No
 * state is kept between calls.
 */
#include "frontend/Startup_Checks.h"

#include "Build_Version.h"
#include "core/Random_access_file.h"

#include <sys/sysinfo.h>

#include <cstdio>

namespace {

// Both the read in Check_Data and the cut in Data_Version_Value use this limit, so they consider
// the same bytes.
constexpr size_t VERSION_TEXT_MAX = 259;

// Compares with ASCII directly, so the locale has no say and a negative char is simply no digit.
bool Startup_Is_Digit(const char c) { return c >= '0' && c <= '9'; }

}  // namespace

Memory_Check Check_Memory(const uint64_t physical, const uint64_t physicalAndSwap) {
  // Physical memory is judged first, so a machine short of both gets the graver answer. A total
  // exactly at a limit passes.
  if (physical < PHYSICAL_MEMORY_MIN) {
    return Memory_Check::Too_Little_Memory;
  }
  return physicalAndSwap < MEMORY_AND_SWAP_MIN ? Memory_Check::Little_Swap : Memory_Check::Enough;
}

Memory_Check Check_This_Machine() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) {
    // Nothing is known; the game tries to run.
    return Memory_Check::Enough;
  }
  // sysinfo counts in blocks of mem_unit bytes; 0 is taken as single bytes. Widening before the
  // multiplication keeps large totals from wrapping.
  const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
  const uint64_t physical = static_cast<uint64_t>(info.totalram) * unit;
  return Check_Memory(physical, physical + static_cast<uint64_t>(info.totalswap) * unit);
}

int32_t Parse_Build_Number(const std::string_view fileVersion) {
  size_t at = 0;
  int32_t number = -1;
  // Each round overwrites number, so "1, 0, 0, 123" leaves 123. Text after the fourth number is
  // ignored.
  for (int32_t field = 0; field < 4; ++field) {
    // Separators of "," or "." (and the blanks a version text may hold)
    // stand between the numbers.
    while (field > 0 && at < fileVersion.size() &&
           (fileVersion[at] == ',' || fileVersion[at] == '.' || fileVersion[at] == ' ')) {
      ++at;
    }
    if (at >= fileVersion.size() || !Startup_Is_Digit(fileVersion[at])) {
      return -1;
    }
    int64_t value = 0;
    while (at < fileVersion.size() && Startup_Is_Digit(fileVersion[at])) {
      value = value * 10 + (fileVersion[at] - '0');
      if (value > INT32_MAX) {
        return -1;
      }
      ++at;
    }
    number = static_cast<int32_t>(value);
  }
  return number;
}

std::string Exe_File_Version() { return std::string(QV_VERSION_STRING) + "." + std::to_string(QV_BUILD_NUMBER); }

int32_t Data_Version_Value(std::string_view text) {
  text = text.substr(0, VERSION_TEXT_MAX);
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  int64_t value = 0;
  while (at < text.size() && Startup_Is_Digit(text[at])) {
    value = value * 10 + (text[at] - '0');
    // No build number comes near; a longer run still compares unequal.
    if (value > INT32_MAX) {
      // Clamping at each step keeps the next multiplication by ten well inside 64 bits, however
      // long the run of digits.
      value = INT32_MAX;
    }
    ++at;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

std::wstring Replace_Two_Numbers(const std::wstring_view text, const int32_t first, const int32_t second) {
  std::wstring out;
  int32_t used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // The scan goes on in text, not in out, so inserted digits are never examined again; a third
    // "%d" is copied as it stands.
    if (used < 2 && text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'd') {
      out += std::to_wstring(used == 0 ? first : second);
      ++used;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

Data_Check Check_Data(const int32_t buildNumber, int32_t &dataVersion) {
  {
    Random_access_file newData;
    if (!newData.Open(L"This Is New Data.txt", true)) {
      return Data_Check::Old_Data;
    }
  }
  Random_access_file version;
  if (!version.Open(L"version.txt", true)) {
    return Data_Check::Good;
  }
  char text[VERSION_TEXT_MAX] = {};
  const uint32_t read = version.Read(text, 1, VERSION_TEXT_MAX);
  // The view carries the length read, since 259 bytes fill the buffer without a terminating zero.
  // dataVersion is written only on this path.
  dataVersion = Data_Version_Value(std::string_view(text, read));
  return dataVersion == buildNumber ? Data_Check::Good : Data_Check::Wrong_Build;
}
