#pragma once

#include <cstdint>

// One full-screen mode of a device.
struct Display_mode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitsPerPixel = 0;

  void Assign(const Display_mode &other) { *this = other; }
  bool Equals(const Display_mode &other) const {
    return width == other.width && height == other.height && bitsPerPixel == other.bitsPerPixel;
  }
  // Bytes the mode's buffers take, roughly; wraps in 32 bits.
  uint32_t Memory_Estimate() const;
};
