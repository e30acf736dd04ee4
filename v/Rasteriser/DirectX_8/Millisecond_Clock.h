#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32; differences taken
// in unsigned 32-bit arithmetic stay right across the wrap.
uint32_t Millisecond_Clock();

// A counter reading in milliseconds, cut toward zero and wrapped to 32 bits.
uint32_t Counter_To_Milliseconds(uint64_t count, uint64_t frequency);

// The high-resolution counter: nanoseconds of the monotonic clock.
uint64_t Performance_Counter();
constexpr uint64_t PERFORMANCE_COUNTER_FREQUENCY = 1000000000u;
