/*
 * Formats a float in up to two passes: the scientific form is made first to learn the exponent
 * after rounding, and that exponent decides whether a fixed form is made or the scientific one is
 * rebuilt with a longer exponent. Both ways end in Trim_Fraction_Zeros.
 */
#include "core/Text_File_Float_Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int SIGNIFICANT_DIGITS = 12;

// Drops the zeros at the end of the digits after the point; the point stays.
void Trim_Fraction_Zeros(std::string &number) {
  const size_t point = number.find('.');
  // With precision 0 to_chars writes no point, so one is added; returning here keeps the whole
  // number's own zeros.
  if (point == std::string::npos) {
    number.push_back('.');
    return;
  }
  size_t last = number.size();
  while (last > point + 1 && number[last - 1] == '0') {
    --last;
  }
  number.resize(last);
}

std::string To_Chars(const double value, const std::chars_format format, const int precision) {
  char buffer[64];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value, format, precision);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string Format_Text_File_Float(const float value) {
  const double wide = value;
  if (!std::isfinite(wide)) {
    return std::isnan(wide) ? "nan" : (wide < 0 ? "-inf" : "inf");
  }
  // The scientific form rounds to the 12 digits once; its exponent says
  // where the rounded magnitude lies, carries included.
  const std::string scientific = To_Chars(wide, std::chars_format::scientific, SIGNIFICANT_DIGITS - 1);
  const size_t exponentMark = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + exponentMark + 1);
  // 0.5 has exponent -1, so no digits before the point and 12 after it: 0.500000000000, trimmed to
  // 0.5.
  const int digitsBeforePoint = wide == 0 ? 0 : exponent + 1;
  if (digitsBeforePoint >= 0 && digitsBeforePoint <= SIGNIFICANT_DIGITS) {
    std::string fixed = To_Chars(wide, std::chars_format::fixed, SIGNIFICANT_DIGITS - digitsBeforePoint);
    Trim_Fraction_Zeros(fixed);
    return fixed;
  }
  std::string mantissa = scientific.substr(0, exponentMark);
  Trim_Fraction_Zeros(mantissa);
  char exponentText[16];
  // to_chars writes at least two exponent digits, so the exponent is written anew with three.
  std::snprintf(exponentText, sizeof(exponentText), "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return mantissa + exponentText;
}
