#include "players/Formation_Layouts.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace formation_layouts_bench {

namespace {

constexpr int32_t MEMBERS = 200;
// A Spearman's spacing and rank gap in the demo game set.
constexpr float SPACING = 2.4f;
constexpr float GAP = 2.4f;

using Generator = void (*)(std::vector<Formation_Slot> &, int32_t, float, float);
constexpr Generator GENERATORS[] = {Layout_Ranks_Of_Twelve, Layout_Column, Layout_Rings, Layout_Wedge};

// The layout a formation of 200 computes when it forms up, by formation
// type (1 line, 2 column, 3 orb, 4 wedge).
void BM_Layout_Of_200(benchmark::State &state) {
  const Generator generator = GENERATORS[state.range(0) - 1];
  std::vector<Formation_Slot> slots;
  for (auto _ : state) {
    generator(slots, MEMBERS, SPACING, GAP);
    benchmark::DoNotOptimize(slots.data());
  }
  state.SetItemsProcessed(state.iterations() * MEMBERS);
}

// The references: as many slots written into the same vector, by the
// plainest formula for ranks, and on one circle for the orb.
void BM_Reference_Grid_Of_200(benchmark::State &state) {
  std::vector<Formation_Slot> slots;
  for (auto _ : state) {
    slots.clear();
    for (int32_t i = 0; i < MEMBERS; ++i) {
      slots.push_back({SPACING * static_cast<float>(i % 12), -GAP * static_cast<float>(i / 12), i < 12 ? 1 : 0});
    }
    benchmark::DoNotOptimize(slots.data());
  }
  state.SetItemsProcessed(state.iterations() * MEMBERS);
}

void BM_Reference_Circle_Of_200(benchmark::State &state) {
  std::vector<Formation_Slot> slots;
  const float radius = SPACING * MEMBERS * 0.15915494f;
  for (auto _ : state) {
    slots.clear();
    for (int32_t i = 0; i < MEMBERS; ++i) {
      const float angle = static_cast<float>(i) / MEMBERS * 6.2831855f;
      slots.push_back({radius * std::sin(angle), radius * std::cos(angle) - radius, 1});
    }
    benchmark::DoNotOptimize(slots.data());
  }
  state.SetItemsProcessed(state.iterations() * MEMBERS);
}

}  // namespace

BENCHMARK(BM_Layout_Of_200)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_Grid_Of_200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_Circle_Of_200)->Unit(benchmark::kMicrosecond);

}  // namespace formation_layouts_bench
