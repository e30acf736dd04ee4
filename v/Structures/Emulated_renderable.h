#pragma once

#include <cstdint>

// The clock mapping of a model that the server simulates without drawing it:
// the animation time at world time t is (t - start) x speed + offset, all
// times in milliseconds. The drawn renderable keeps the same fields.
class Emulated_renderable {
 public:
  // Time is clamped at the end of the animation instead of wrapping.
  static constexpr uint32_t PLAY_ONCE = 1u << 0;
  // The animation stops at holdPercentage of its length.
  static constexpr uint32_t HOLD_AT_PERCENTAGE = 1u << 1;

  uint32_t flags = 0;
  uint8_t holdPercentage = 0;  // 0 to 100
  uint32_t start = 0;          // world time at which the animation started
  float speed = 1.0f;          // animation milliseconds per world millisecond
  int32_t offset = 0;          // animation milliseconds added after scaling
};
