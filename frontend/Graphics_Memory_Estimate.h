#pragma once

#include <cstdint>

class Graphics_settings;

// The video memory a set-up needs, roughly, in bytes: the display mode's
// buffers and the texture set, doubled by bump maps and tripled by static
// shadows. Counted in 64 bits: the largest texture set with bump maps and
// static shadows passes 8 GB, which 32 bits would wrap into a small number
// and sort among the cheapest.
class Graphics_Memory_Estimate {
 public:
  static uint64_t Of(const Graphics_settings &settings);
  static bool Needs_Less_Memory(const Graphics_settings &a, const Graphics_settings &b);
  static uint64_t Difference(const Graphics_settings &a, const Graphics_settings &b);
};
