#pragma once

#include <cstdint>

// The terrains the path finder's coarse region search lets through: a region
// is considered only when its terrain mask shares a bit with this one. Held
// as two 32-bit words for the whole program; 0 until a game set sets it.
class Reference_Terrain_Mask {
 public:
  static uint64_t Get() { return (uint64_t{words[1]} << 32) | words[0]; }
  static void Set(const uint64_t mask) {
    words[0] = static_cast<uint32_t>(mask);
    words[1] = static_cast<uint32_t>(mask >> 32);
  }

 private:
  static inline uint32_t words[2] = {0, 0};
};
