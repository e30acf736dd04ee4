/*
 * Times adding and removing 500 circular fields of view in a Visibility_grid, beside a bare loop
 * that adds and subtracts one over cells worked out beforehand. Both take their discs from Discs,
 * and both undo each round's additions, so every round starts from the same counts.
 */
#include "terrain/Visibility_grid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace fog_grid_bench {

namespace {

constexpr uint32_t GRID_SIDE = 256;
constexpr uint32_t EDGE = 4;
constexpr int32_t DISCS = 500;
// A unit's sight in tiles.
constexpr int32_t SIGHT = 8;

struct Disc {
  int32_t x;
  int32_t z;
};

// The same discs in both benchmarks, clear of the edge.
std::vector<Disc> Discs() {
  std::vector<Disc> discs;
  uint32_t state = 4242;
  // The low eight bits are dropped because they repeat soonest in a generator of this kind. The
  // result is 0 to 231, so centres lie at 13 to 244 and discs cover 5 to 252.
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<int32_t>((state >> 8) % (GRID_SIDE - 2 * (EDGE + SIGHT)));
  };
  for (int32_t i = 0; i < DISCS; i++) {
    const int32_t x = static_cast<int32_t>(EDGE + SIGHT + 1) + next();
    const int32_t z = static_cast<int32_t>(EDGE + SIGHT + 1) + next();
    discs.push_back({x, z});
  }
  return discs;
}

void BM_Fog_Grid_Add_Remove_500_Discs(benchmark::State &state) {
  Visibility_grid grid(GRID_SIDE, GRID_SIDE, 0, EDGE, 100);
  const std::vector<Disc> discs = Discs();
  for (auto _ : state) {
    for (const Disc &disc : discs) {
      grid.Add_Viewer(disc.x, disc.z, SIGHT);
    }
    // Arguments must match those of the adding loop, or counts would build up from round to round.
    for (const Disc &disc : discs) {
      grid.Remove_Viewer(disc.x, disc.z, SIGHT);
    }
    benchmark::DoNotOptimize(grid.Count(GRID_SIDE / 2, GRID_SIDE / 2));
  }
  state.SetItemsProcessed(state.iterations() * DISCS * 2);
}

// Reference: the discs' cells known beforehand, row by row, and a plain
// loop adding and removing 1 over them in a grid of the same size.
void BM_Reference_Loop_Over_Disc_Cells(benchmark::State &state) {
  const uint32_t width = GRID_SIDE + 2;
  std::vector<uint32_t> counts(size_t{width} * width, 0);
  struct Run {
    size_t first;
    size_t length;
  };
  std::vector<Run> runs;
  for (const Disc &disc : Discs()) {
    for (int32_t dz = -SIGHT; dz <= SIGHT; dz++) {
      // Half the row's width, rounded down: 8 at dz 0 gives 17 cells, 6 at dz 5 gives 13, and 0 at
      // dz 8 gives one.
      const auto half = static_cast<int32_t>(std::sqrt(static_cast<float>(SIGHT * SIGHT - dz * dz)));
      runs.push_back({static_cast<size_t>(disc.z + dz) * width + static_cast<size_t>(disc.x - half),
                      static_cast<size_t>(2 * half + 1)});
    }
  }
  for (auto _ : state) {
    // Adding the largest uint32_t wraps round and so subtracts one.
    for (const uint32_t delta : {1u, static_cast<uint32_t>(-1)}) {
      for (const Run &run : runs) {
        uint32_t *const line = &counts[run.first];
        for (size_t i = 0; i < run.length; i++) {
          line[i] += delta;
        }
      }
    }
    benchmark::DoNotOptimize(counts.data());
  }
  state.SetItemsProcessed(state.iterations() * DISCS * 2);
}

}  // namespace

BENCHMARK(BM_Fog_Grid_Add_Remove_500_Discs);
BENCHMARK(BM_Reference_Loop_Over_Disc_Cells);

}  // namespace fog_grid_bench
