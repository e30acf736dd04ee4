#pragma once

#include <cstdint>

// Gives each finder whose parameters are expressions a description of its
// own, so that no two of them share an interned blueprint. Never reset, not
// even for another game set.
struct Finder_Description_Counter {
  static int32_t Next() { return value++; }
  static inline int32_t value = 0;
};
