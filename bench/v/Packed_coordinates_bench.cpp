// Decoding the packed coordinates of 2000 points, one axis, beside copying
// 2000 already decoded floats into the same output: the price of keeping
// animations packed.
#include "v/Structures/Packed_coordinates.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace packed_coordinates_bench {

namespace {

constexpr uint32_t POINTS = 2000;

std::vector<float> Values() {
  std::vector<float> values(POINTS);
  for (uint32_t i = 0; i < POINTS; ++i) {
    values[i] = static_cast<float>(i % 97) * 0.25f - 3.0f;
  }
  return values;
}

void Decode_Packed_Points(benchmark::State &state) {
  Packed_coordinates packed;
  packed.Pack(Values());
  std::vector<float> out(POINTS * 3);
  for (auto _ : state) {
    packed.Decode(out.data(), POINTS, 3);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * POINTS);
}
BENCHMARK(Decode_Packed_Points);

// The reference: the same points, same strided output, already unpacked.
void Copy_Decoded_Points(benchmark::State &state) {
  const std::vector<float> values = Values();
  std::vector<float> out(POINTS * 3);
  for (auto _ : state) {
    const float *source = values.data();
    float *target = out.data();
    for (uint32_t i = 0; i < POINTS; ++i) {
      target[3 * i] = source[i];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * POINTS);
}
BENCHMARK(Copy_Decoded_Points);

}  // namespace

}  // namespace packed_coordinates_bench
