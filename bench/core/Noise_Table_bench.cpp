#include "core/Noise_Table.h"

#include <benchmark/benchmark.h>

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

}  // namespace
