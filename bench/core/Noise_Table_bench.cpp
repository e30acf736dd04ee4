#include "core/Noise_Table.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace noise_table_bench {

namespace {

// Noise sampled along a line through many cells, as terrain texturing does.
void Value_Noise(benchmark::State &state) {
  float x = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Value_Noise_3D({x, 0.37f * x, 2.5f}));
    x = x < 1000.0f ? x + 0.173f : 0.0f;
  }
}
BENCHMARK(Value_Noise);

// The reference: the same points, each the same eight corner values blended
// linearly along x, y and z, read from a plain 16 x 16 x 16 grid instead of
// the hashed lattice.
void Reference_Grid_Noise(benchmark::State &state) {
  constexpr uint32_t SIDE = 16;
  std::vector<float> grid(SIDE * SIDE * SIDE);
  for (size_t i = 0; i < grid.size(); ++i) {
    grid[i] = static_cast<float>(i % 251) / 125.0f - 1.0f;
  }
  const auto at = [&grid](const uint32_t x, const uint32_t y, const uint32_t z) {
    return grid[((z % SIDE) * SIDE + y % SIDE) * SIDE + x % SIDE];
  };
  const auto lerp = [](const float a, const float b, const float f) { return a + (b - a) * f; };
  float x = 0.0f;
  for (auto _ : state) {
    const float p[3] = {x, 0.37f * x, 2.5f};
    uint32_t cell[3];
    float fraction[3];
    for (int axis = 0; axis < 3; ++axis) {
      const float floor = std::floor(p[axis]);
      cell[axis] = static_cast<uint32_t>(static_cast<int32_t>(floor));
      fraction[axis] = p[axis] - floor;
    }
    float alongY[2];
    for (uint32_t dz = 0; dz < 2; ++dz) {
      float alongX[2];
      for (uint32_t dy = 0; dy < 2; ++dy) {
        alongX[dy] = lerp(at(cell[0], cell[1] + dy, cell[2] + dz), at(cell[0] + 1, cell[1] + dy, cell[2] + dz),
                          fraction[0]);
      }
      alongY[dz] = lerp(alongX[0], alongX[1], fraction[1]);
    }
    benchmark::DoNotOptimize(lerp(alongY[0], alongY[1], fraction[2]));
    x = x < 1000.0f ? x + 0.173f : 0.0f;
  }
}
BENCHMARK(Reference_Grid_Noise);

}  // namespace

}  // namespace noise_table_bench
