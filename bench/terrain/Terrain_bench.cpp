/*
 * Times terrain height queries, lake flooding, span filtering and viewer counting, each beside a
 * plain loop over comparable data, so a result can be read as a ratio to its reference. The height
 * benchmarks share one landscape of 128 x 128 tiles and one list of points; the lake benchmarks
 * share a second landscape of 512 x 512. Flooding changes that shared basin, so the benchmarks
 * that read flooded entries flood it themselves before timing. Viewer benchmarks start from the
 * same cells but own their counters. Setup stays outside the timed loops, and a benchmark and its
 * reference report the same number of items per iteration.
 */
#include "terrain/Landscape.h"
#include "terrain/Visibility_grid.h"
#include "v/Rasteriser/DirectX_8/Tile_span.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace terrain_bench {

namespace {

constexpr uint32_t QUERY_SIDE = 128;
constexpr uint32_t BASIN_SIDE = 512;
constexpr int32_t POINTS = 1000000;
constexpr int32_t VIEWERS = 1000;
constexpr int32_t VIEW_RADIUS = 10;

// A bowl: deepest in the middle, rising to the rim.
Landscape::Build_Input Bowl(const uint32_t side) {
  // The side counts tiles, so each axis needs side + 1 points. Heights are appended row by row
  // with z outermost, the layout the bilinear reference indexes.
  Landscape::Build_Input input;
  input.gridWidth = side + 1;
  input.gridHeight = side + 1;
  const float middle = static_cast<float>(side) * 0.5f;
  for (uint32_t z = 0; z <= side; z++) {
    for (uint32_t x = 0; x <= side; x++) {
      const float dx = static_cast<float>(x) - middle;
      const float dz = static_cast<float>(z) - middle;
      // Height grows with the square of the distance: 0 in the middle, 40 halfway along an edge,
      // 80 in a corner. With side 512, a level of 30 is reached about 222 points out of 256, so
      // the water ends before the rim.
      input.heights.push_back((dx * dx + dz * dz) / (middle * middle) * 40.0f);
    }
  }
  return input;
}

// The same sequence of points in every benchmark of a run.
std::vector<float> Query_Points() {
  std::vector<float> points;
  points.reserve(POINTS * 2);
  uint32_t state = 12345;
  // A tile is 5 units wide, so the points range over 128 x 5 = 640 units on both axes.
  const float extent = static_cast<float>(QUERY_SIDE) * 5.0f;
  for (int32_t i = 0; i < POINTS * 2; i++) {
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, and dividing by 2^24 gives
    // at least 0 and less than 1. Points therefore stay just below 640, which keeps the bilinear
    // reference off the last row and column. Values alternate x, z.
    points.push_back(static_cast<float>(state >> 8) / 16777216.0f * extent);
  }
  return points;
}

// The member initialisers run before the constructor body, so the input is ready for Build. It is
// kept afterwards because the bilinear reference reads its heights directly.
struct Query_Setup {
  Landscape landscape;
  std::vector<float> points = Query_Points();
  Landscape::Build_Input input = Bowl(QUERY_SIDE);
  Query_Setup() {
    landscape.Build(input);
    const float centre = static_cast<float>(QUERY_SIDE) * 2.5f;
    landscape.Lakes().Add_Lake(centre, 15.0f, centre);
    landscape.Lakes().Rebuild();
  }
};

// Built on the first call and reused after that. Callers fetch it before their timed loop, so the
// cost of building never enters a measurement.
Query_Setup &Queries() {
  static Query_Setup setup;
  return setup;
}

void Height_At(benchmark::State &state, const bool water) {
  Query_Setup &setup = Queries();
  for (auto _ : state) {
    float sum = 0.0f;
    for (size_t i = 0; i < setup.points.size(); i += 2) {
      sum += setup.landscape.Height_At(water, setup.points[i], setup.points[i + 1]);
    }
    // The sum is handed over so that the compiler cannot discard the queries as unused work.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * POINTS);
}

void BM_Height_At_Ground(benchmark::State &state) { Height_At(state, false); }
void BM_Height_At_With_Water(benchmark::State &state) { Height_At(state, true); }

// Reference: a plain bilinear read of the same grid at the same points.
void BM_Reference_Bilinear_Grid_Read(benchmark::State &state) {
  Query_Setup &setup = Queries();
  const std::vector<float> &heights = setup.input.heights;
  const uint32_t row = QUERY_SIDE + 1;
  for (auto _ : state) {
    float sum = 0.0f;
    for (size_t i = 0; i < setup.points.size(); i += 2) {
      const float gx = setup.points[i] * 0.2f;
      const float gz = setup.points[i + 1] * 0.2f;
      const uint32_t c = static_cast<uint32_t>(gx);
      const uint32_t r = static_cast<uint32_t>(gz);
      const float fx = gx - static_cast<float>(c);
      const float fz = gz - static_cast<float>(r);
      // The four corners are p[0], p[1], p[row] and p[row + 1]. Point (12, 7) gives gx 2.4 and gz
      // 1.4, so column 2, row 1, index 1 * 129 + 2 = 131 and weights of 0.4 both ways.
      const float *p = &heights[size_t{r} * row + c];
      sum += (p[0] * (1 - fx) + p[1] * fx) * (1 - fz) + (p[row] * (1 - fx) + p[row + 1] * fx) * fz;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * POINTS);
}

// The constructor adds the lake without calling Flood, which is left to the benchmarks.
struct Basin_Setup {
  Landscape landscape;
  Basin_Setup() {
    landscape.Build(Bowl(BASIN_SIDE));
    const float centre = static_cast<float>(BASIN_SIDE) * 2.5f;
    landscape.Lakes().Add_Lake(centre, 30.0f, centre);
  }
};

Basin_Setup &Basin() {
  static Basin_Setup setup;
  return setup;
}

void BM_Flood_512_Basin(benchmark::State &state) {
  Basin_Setup &setup = Basin();
  for (auto _ : state) {
    setup.landscape.Lakes().Flood(0, false);
    benchmark::DoNotOptimize(setup.landscape.Lakes().Get_Tile_Entry(256, 256));
  }
  // Dry tiles count as items too, so the rate is per tile of the basin and compares directly with
  // the one-pass reference.
  state.SetItemsProcessed(state.iterations() * BASIN_SIDE * BASIN_SIDE);
}

// Reference: one pass over the basin's entries, each tile's four corners
// compared with the level, as the flood does for every tile it visits.
void BM_Reference_One_Pass_Over_Entries(benchmark::State &state) {
  Basin_Setup &setup = Basin();
  std::vector<uint16_t> entries(size_t{BASIN_SIDE} * BASIN_SIDE);
  const Landscape &landscape = setup.landscape;
  for (auto _ : state) {
    for (uint32_t z = 0; z < BASIN_SIDE; z++) {
      for (uint32_t x = 0; x < BASIN_SIDE; x++) {
        // One bit per corner at or below the level of 30 given to Add_Lake. A tile in the middle
        // of the bowl sets all four, 0x1E0; one in a corner of the map sets none.
        const uint16_t mask = static_cast<uint16_t>((landscape.Point_Height(x, z + 1) <= 30.0f ? 0x20 : 0) |
                                                    (landscape.Point_Height(x + 1, z + 1) <= 30.0f ? 0x40 : 0) |
                                                    (landscape.Point_Height(x, z) <= 30.0f ? 0x80 : 0) |
                                                    (landscape.Point_Height(x + 1, z) <= 30.0f ? 0x100 : 0));
        entries[size_t{z} * BASIN_SIDE + x] = mask;
      }
    }
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetItemsProcessed(state.iterations() * BASIN_SIDE * BASIN_SIDE);
}

// Every row of the flooded basin in view, as the landscape's drawing hands
// them over each frame.
Tile_span Whole_Basin_Spans() {
  Tile_span spans;
  spans.rowCount = BASIN_SIDE;
  // An entry is a first tile and a count, so {0, 512} covers a whole row.
  spans.spans.assign(BASIN_SIDE, Tile_span_entry{0, BASIN_SIDE});
  return spans;
}

void BM_Filter_Spans_512_Basin(benchmark::State &state) {
  Basin_Setup &setup = Basin();
  // Flooded here so that the result does not depend on whether the flood benchmark ran earlier.
  setup.landscape.Lakes().Flood(0, false);
  const Tile_span spans = Whole_Basin_Spans();
  Tile_span out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(setup.landscape.Lakes().Filter_Spans(spans, out, true));
  }
  state.SetItemsProcessed(state.iterations() * BASIN_SIDE * BASIN_SIDE);
}

// Reference: the same entries read row by row into the same output, with no
// lake map in between.
void BM_Reference_Plain_Span_Filter(benchmark::State &state) {
  Basin_Setup &setup = Basin();
  setup.landscape.Lakes().Flood(0, false);
  std::vector<uint16_t> entries(size_t{BASIN_SIDE} * BASIN_SIDE);
  for (uint32_t z = 0; z < BASIN_SIDE; z++) {
    for (uint32_t x = 0; x < BASIN_SIDE; x++) {
      entries[size_t{z} * BASIN_SIDE + x] = setup.landscape.Lakes().Get_Tile_Entry(x, z);
    }
  }
  const Tile_span spans = Whole_Basin_Spans();
  Tile_span out;
  for (auto _ : state) {
    // Reset on each iteration, because a row with no matching tile is not written below and would
    // keep its old span.
    out.spans.assign(spans.spans.size(), Tile_span_entry{});
    for (uint32_t z = 0; z < BASIN_SIDE; z++) {
      // Signed and wider than x, so that -1 can mean no tile found yet.
      int64_t first = -1;
      int64_t last = -1;
      for (uint32_t x = 0; x < BASIN_SIDE; x++) {
        if (Lake_Map::Entry_Not_Full(entries[size_t{z} * BASIN_SIDE + x])) {
          first = first < 0 ? x : first;
          last = x;
        }
      }
      if (first >= 0) {
        // The span runs from the first match to the last, including any gap between them: first 35
        // and last 476 give {35, 442}.
        out.spans[z] = {static_cast<uint32_t>(first), static_cast<uint32_t>(last - first + 1)};
      }
    }
    benchmark::DoNotOptimize(out.spans.data());
  }
  state.SetItemsProcessed(state.iterations() * BASIN_SIDE * BASIN_SIDE);
}

std::vector<std::pair<int32_t, int32_t>> Viewer_Cells() {
  std::vector<std::pair<int32_t, int32_t>> cells;
  uint32_t state = 777;
  for (int32_t i = 0; i < VIEWERS; i++) {
    state = state * 1664525u + 1013904223u;
    // Coordinates fall in 12 to 243, so a disc of radius 10 reaches only 2 to 253. The plain loop
    // has no bounds checks and depends on this margin; a larger VIEW_RADIUS needs a larger one.
    const int32_t x = 12 + static_cast<int32_t>((state >> 8) % 232);
    state = state * 1664525u + 1013904223u;
    const int32_t z = 12 + static_cast<int32_t>((state >> 8) % 232);
    cells.emplace_back(x, z);
  }
  return cells;
}

void BM_Fog_1000_Viewers_Radius_10(benchmark::State &state) {
  Visibility_grid grid(256, 256, 0, 4, 100);
  const auto cells = Viewer_Cells();
  for (auto _ : state) {
    for (const auto &[x, z] : cells) {
      grid.Add_Viewer(x, z, VIEW_RADIUS);
    }
    // Removing the same cells with the same radius pairs each addition with a removal, so viewers
    // do not pile up from one iteration to the next.
    for (const auto &[x, z] : cells) {
      grid.Remove_Viewer(x, z, VIEW_RADIUS);
    }
    benchmark::DoNotOptimize(grid.Count(128, 128));
  }
  state.SetItemsProcessed(state.iterations() * VIEWERS * 2);
}

// Reference: the same viewers counted by a plain loop over every cell of
// each disc's square, added and removed.
void BM_Reference_Plain_Disc_Loop(benchmark::State &state) {
  const uint32_t width = 258;
  std::vector<uint32_t> counts(size_t{width} * width, 0);
  const auto cells = Viewer_Cells();
  const int32_t r2 = VIEW_RADIUS * VIEW_RADIUS;
  for (auto _ : state) {
    // Additions come first, so the second pass brings each count back to zero.
    for (const int32_t delta : {1, -1}) {
      for (const auto &[cx, cz] : cells) {
        for (int32_t z = cz - VIEW_RADIUS; z <= cz + VIEW_RADIUS; z++) {
          for (int32_t x = cx - VIEW_RADIUS; x <= cx + VIEW_RADIUS; x++) {
            // The rim belongs to the disc: an offset of (6, 8) gives 36 + 64 = 100 and counts,
            // while (7, 8) gives 113 and does not.
            if ((x - cx) * (x - cx) + (z - cz) * (z - cz) <= r2) {
              // As unsigned, -1 becomes 2^32 - 1, and adding it wraps round to subtract one.
              counts[static_cast<size_t>(z) * width + static_cast<size_t>(x)] += static_cast<uint32_t>(delta);
            }
          }
        }
      }
    }
    benchmark::DoNotOptimize(counts.data());
  }
  state.SetItemsProcessed(state.iterations() * VIEWERS * 2);
}

BENCHMARK(BM_Height_At_Ground);
BENCHMARK(BM_Height_At_With_Water);
BENCHMARK(BM_Reference_Bilinear_Grid_Read);
BENCHMARK(BM_Flood_512_Basin);
BENCHMARK(BM_Reference_One_Pass_Over_Entries);
BENCHMARK(BM_Filter_Spans_512_Basin);
BENCHMARK(BM_Reference_Plain_Span_Filter);
BENCHMARK(BM_Fog_1000_Viewers_Radius_10);
BENCHMARK(BM_Reference_Plain_Disc_Loop);

}  // namespace

}  // namespace terrain_bench
