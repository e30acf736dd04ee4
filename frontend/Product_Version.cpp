/*
 * Reads the first two numbers of a version text and formats them as a label. Parse drops the
 * blanks, then reads number, separators, number from one moving position; Label_Text builds on its
 * result.
 */
#include "frontend/Product_Version.h"

#include <charconv>

int32_t Product_Version::networkMajor = -1;
int32_t Product_Version::networkMinor = -1;

namespace {

std::string Without_Blanks_Outside_Quotes(std::string_view text) {
  std::string kept;
  bool quoted = false;
  // The cut comes before blanks are dropped, so blanks count towards the limit.
  for (const char c : text.substr(0, Product_Version::MAX_TEXT)) {
    if (c == '"') {
      quoted = !quoted;
    }
    if (quoted || (c != ' ' && c != '\t')) {
      kept += c;
    }
  }
  return kept;
}

// One number at the position; false when none starts there.
bool Version_Read_Number(const std::string &text, size_t &at, int32_t &value) {
  // from_chars skips no leading blanks, which is why they are removed beforehand.
  const auto [next, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc()) {
    return false;
  }
  at = static_cast<size_t>(next - text.data());
  return true;
}

// The run of commas and dots at the position; false when there is none.
bool Skip_Separators(const std::string &text, size_t &at) {
  const size_t start = at;
  while (at < text.size() && (text[at] == ',' || text[at] == '.')) {
    ++at;
  }
  return at > start;
}

}  // namespace

bool Product_Version::Parse(const std::string_view text, int32_t &major, int32_t &minor) {
  const std::string kept = Without_Blanks_Outside_Quotes(text);
  size_t at = 0;
  int32_t first = 0;
  int32_t second = 0;
  // "1, 2, 0, 7" becomes "1,2,0,7" and gives 1 and 2; what follows the second number is not read.
  if (!Version_Read_Number(kept, at, first) || !Skip_Separators(kept, at) || !Version_Read_Number(kept, at, second)) {
    major = -1;
    minor = -1;
    return false;
  }
  major = first;
  minor = second;
  return true;
}

std::wstring Product_Version::Label_Text(const std::string_view text) {
  int32_t major = 0;
  int32_t minor = 0;
  if (!Parse(text, major, minor)) {
    return {};
  }
  return L"v" + std::to_wstring(major) + L"." + std::to_wstring(minor);
}
