#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The program's version as its product version text gives it ("1, 2, 0, 7"
// or "1.2.0.7"), and the network version the host and its clients compare.
struct Product_Version {
  // The product version text keeps at most this many characters.
  static constexpr size_t MAX_TEXT = 80;

  // The first two numbers, separated by commas or dots, blanks outside
  // quotes ignored; false, with both -1, when the text has fewer.
  static bool Parse(std::string_view text, int32_t &major, int32_t &minor);
  // "v1.2"; empty when the text does not parse.
  static std::wstring Label_Text(std::string_view text);

  // The process's network version: -1, -1 until the front end is made.
  static int32_t networkMajor;
  static int32_t networkMinor;
};
