#pragma once

#include <cmath>
#include <cstdint>

// A script value as a 32-bit whole number, cut towards zero; values past
// the range stop at its ends and a value that is no number is 0, where a
// plain cast would be undefined.
inline int32_t Whole_Number(const float value) {
  if (std::isnan(value)) {
    return 0;
  }
  if (value >= 2147483647.0f) {
    return INT32_MAX;
  }
  if (value <= -2147483648.0f) {
    return INT32_MIN;
  }
  return static_cast<int32_t>(value);
}
