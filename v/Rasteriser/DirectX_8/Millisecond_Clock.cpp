/*
 * Reads the steady clock in nanoseconds and cuts the reading down to 32-bit milliseconds.
 */
#include "v/Rasteriser/DirectX_8/Millisecond_Clock.h"

#include <chrono>
#include <cmath>

uint64_t Performance_Counter() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

uint32_t Counter_To_Milliseconds(const uint64_t count, const uint64_t frequency) {
  if (frequency == 0) {
    return 0;
  }
  // 2,500,000 counts at a frequency of 1,000,000,000 are 2.5 ms and give 2. After 4294967297 ms
  // the result is 1.
  const double milliseconds = std::trunc(static_cast<double>(count) / static_cast<double>(frequency) * 1000.0);
  // Wrapped before the conversion: a double beyond 2^32 does not convert to 32 bits.
  return static_cast<uint32_t>(std::fmod(milliseconds, 4294967296.0));
}

uint32_t Millisecond_Clock() { return Counter_To_Milliseconds(Performance_Counter(), PERFORMANCE_COUNTER_FREQUENCY); }
