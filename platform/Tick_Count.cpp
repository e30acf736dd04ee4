/*
 * Reads a replaceable time source, falling back to the steady clock while none is set; the source
 * is one unlocked global.
 */
#include "platform/Tick_Count.h"

#include <chrono>

namespace platform {

namespace {

Tick_Source tickSource = nullptr;

uint32_t Monotonic_Milliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // Keeps the low 32 bits: 4294967301 ms reads as 5.
  return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds));
}

}  // namespace

uint32_t GetTickCount() { return tickSource != nullptr ? tickSource() : Monotonic_Milliseconds(); }

Tick_Source Set_Tick_Source(const Tick_Source source) {
  const Tick_Source previous = tickSource;
  tickSource = source;
  return previous;
}

}  // namespace platform
