#pragma once

#include "core/Lcg_Random.h"
#include "core/Vec3.h"

#include <array>

// 256 lattice values in (-1, 1], the same at every start: drawn from a
// generator of the table's own with the game's fixed seed.
class Noise_Table {
 public:
  constexpr Noise_Table() {
    Lcg_Random random(GLOBAL_RANDOM_SEED);
    for (float &value : values) {
      value = 1.0f - 2.0f * random.Next_Float();
    }
  }

  constexpr float operator[](const uInt8 index) const { return values[index]; }

 private:
  std::array<float, 256> values{};
};

// Value noise in (-1, 1]: the lattice values interpolated linearly along x,
// then y, then z, with no smoothing of the weights, so it is continuous but
// not smooth across cell faces. Repeats every 256 units on each axis.
float Value_Noise_3D(const Vec3<float> &p);
