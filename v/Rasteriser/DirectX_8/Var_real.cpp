/*
 * Keeps a float option in memory and exchanges it with the registry as text. Format and Parse both
 * use C locale rules, so the text means the same under any process locale.
 */
#include "v/Rasteriser/DirectX_8/Var_real.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

locale_t C_Locale() {
  // Made once and never freed, as every later Parse uses it.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

// Read runs before value is set, which works because it uses only registryValue and the static
// functions.
Var_real::Var_real(std::vector<Var_base *> &list, platform::Registry &registry, const Storage_class storage,
                   const char *name, const float defaultValue)
    : Var_base(list, registry, storage, name),
      value(Read(defaultValue)),
      hasClamp(false),
      minimum(0.0f),
      maximum(0.0f) {}

Var_real::Var_real(std::vector<Var_base *> &list, platform::Registry &registry, const Storage_class storage,
                   const char *name, const float defaultValue, const float minimum_, const float maximum_)
    : Var_base(list, registry, storage, name), value(0.0f), hasClamp(true), minimum(minimum_), maximum(maximum_) {
  Set(Read(defaultValue));
}

float Var_real::Read(const float defaultValue) const {
  // The default is handed over as text, so if it comes back it has been rounded to six decimals:
  // 0.00000025 reads as 0.
  return Parse(registryValue.Read_Text(Format(defaultValue)), defaultValue);
}

float Var_real::Set(const float newValue) {
  value = newValue;
  if (hasClamp) {
    if (value > maximum) {
      value = maximum;
    } else if (value < minimum) {
      value = minimum;
    }
  }
  return value;
}

void Var_real::Write_Back() const { registryValue.Write_Text(Format(value)); }

std::string Var_real::Format(const float number) {
  // Large enough for the widest float in fixed notation with six decimals.
  char buffer[64];
  // The widest float needs 39 digits, a sign, a point and six decimals, 47 characters in all.
  // to_chars adds no terminator, so the string is built up to result.ptr.
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(number), std::chars_format::fixed, 6);
  if (result.ec != std::errc()) {
    return std::string();
  }
  return std::string(buffer, result.ptr);
}

float Var_real::Parse(const std::string &text, const float defaultValue) {
  const float number = static_cast<float>(strtod_l(text.c_str(), nullptr, C_Locale()));
  // Text such as "nan" or "inf" gives the default, but text without a number gives 0.
  return std::isfinite(number) ? number : defaultValue;
}
