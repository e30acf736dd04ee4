#pragma once

#include <cstdint>

namespace platform {

// Milliseconds of a monotonic clock since an arbitrary start, wrapping at
// 2^32: compare two readings by unsigned difference only.
uint32_t GetTickCount();

// Tests drive time by hand; a null source brings the monotonic clock back.
// Returns the previous source (null for the monotonic clock).
using Tick_Source = uint32_t (*)();
Tick_Source Set_Tick_Source(Tick_Source source);

}  // namespace platform
