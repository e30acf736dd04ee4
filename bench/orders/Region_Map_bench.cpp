/*
 * Times building both region maps over one generated landscape, beside a plain flood fill that
 * labels the same grid twice. Both benchmarks take the landscape from Map(), which makes it on the
 * first call, before either timed loop starts. The region maps are singletons, so the build
 * benchmark empties them once it has read its counts.
 */
#include "gameset/Terrain_Blueprint.h"
#include "orders/Passable_Region_Map.h"
#include "orders/Terrain_Region_Map.h"
#include "tests/orders/Drawn_Landscape.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace region_map_bench {

namespace {

constexpr int32_t SIDE = 1200;

// Grass with dirt fields, lakes and cliffs scattered by a fixed sequence, so
// that both maps hold a few thousand regions, as a large level would.
std::vector<std::string> Generated_Map() {
  std::vector<std::string> lines(SIDE, std::string(SIDE, '.'));
  uint32_t seed = 12345;
  auto next = [&seed](const uint32_t range) {
    // Unsigned arithmetic wraps, so the sequence is the same on every run. The first step turns
    // 12345 into 3554416254; shifted right by 8 that is 13884438, and modulo 3 it gives 0, so the
    // first patch is ':'. Adding or reordering calls to next changes the whole map.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % range);
  };
  const char marks[3] = {':', '~', '^'};
  for (int32_t patch = 0; patch < 6000; ++patch) {
    const char mark = marks[next(3)];
    const int32_t x0 = next(SIDE);
    const int32_t z0 = next(SIDE);
    const int32_t width = 1 + next(12);
    const int32_t height = 1 + next(12);
    // Patches are cut off at the far edges: one at x0 = 1195 with width 12 fills only columns 1195
    // to 1199. Later patches overwrite earlier ones.
    for (int32_t z = z0; z < std::min(SIDE, z0 + height); ++z) {
      for (int32_t x = x0; x < std::min(SIDE, x0 + width); ++x) {
        lines[static_cast<size_t>(z)][static_cast<size_t>(x)] = mark;
      }
    }
  }
  return lines;
}

class Region_Bench_Map {
 public:
  Region_Bench_Map() : landscape(Generated_Map(), {&grass, &dirt, &rock, &water, &shallow}) {}

  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint dirt{"Dirt"};
  Terrain_Blueprint rock{"Rock"};
  Terrain_Blueprint water{"Water"};
  Terrain_Blueprint shallow{"Shallow Water"};
  // Must stay below the blueprints: members are initialised in declaration order, and the
  // landscape's constructor is handed their addresses.
  Drawn_Landscape landscape;
};

Region_Bench_Map &Map() {
  static Region_Bench_Map map;
  return map;
}

void BM_Build_Both_Region_Maps(benchmark::State &state) {
  Region_Bench_Map &map = Map();
  for (auto _ : state) {
    Terrain_Region_Map::Instance().Build(map.landscape);
    Passable_Region_Map::Instance().Build(map.landscape);
    benchmark::DoNotOptimize(Terrain_Region_Map::Instance().Regions().size());
  }
  state.counters["terrain regions"] = static_cast<double>(Terrain_Region_Map::Instance().Regions().size());
  state.counters["passable regions"] = static_cast<double>(Passable_Region_Map::Instance().Regions().size());
  Terrain_Region_Map::Instance().Clear();
  Passable_Region_Map::Instance().Clear();
}
BENCHMARK(BM_Build_Both_Region_Maps)->Unit(benchmark::kMillisecond);

// The reference: a plain breadth-first labelling of the same grid into
// eight-connected regions of one class, each with its tile list, done twice
// as the two maps are; no blocks, merges or neighbour lists.
void BM_Flood_Fill_Labelling(benchmark::State &state) {
  Region_Bench_Map &map = Map();
  Server_Landscape &landscape = map.landscape;
  // A tile's class is its terrain paired with steepness. An override terrain replaces the ground
  // terrain and is never steep. The tile pointer is dereferenced unchecked, so x and z must lie on
  // the map.
  auto kind = [&landscape](const int32_t x, const int32_t z) {
    const Landscape_Tile &tile = *landscape.Get_Tile(x, z);
    const bool steep = tile.overrideTerrain == nullptr && landscape.Get_Steepest_Normal_At(x, z).y <= 0.70710677f;
    return std::make_pair(tile.overrideTerrain != nullptr ? tile.overrideTerrain : tile.groundTerrain, steep);
  };
  size_t regions = 0;
  for (auto _ : state) {
    for (int32_t pass = 0; pass < 2; ++pass) {
      // -1 marks a tile without a region; ids count up from 0.
      std::vector<int32_t> grid(static_cast<size_t>(SIDE) * SIDE, -1);
      std::vector<std::vector<Landscape_Tile *>> tiles;
      std::deque<std::pair<int32_t, int32_t>> open;
      for (int32_t z = 0; z < SIDE; ++z) {
        for (int32_t x = 0; x < SIDE; ++x) {
          if (grid[static_cast<size_t>(z) * SIDE + x] >= 0) {
            continue;
          }
          const int32_t id = static_cast<int32_t>(tiles.size());
          tiles.emplace_back();
          const auto own = kind(x, z);
          grid[static_cast<size_t>(z) * SIDE + x] = id;
          open.emplace_back(x, z);
          while (!open.empty()) {
            const auto [cx, cz] = open.front();
            open.pop_front();
            tiles.back().push_back(landscape.Get_Tile(cx, cz));
            for (int32_t dz = -1; dz <= 1; ++dz) {
              for (int32_t dx = -1; dx <= 1; ++dx) {
                const int32_t nx = cx + dx;
                const int32_t nz = cz + dz;
                if (nx < 0 || nz < 0 || nx >= SIDE || nz >= SIDE) {
                  continue;
                }
                int32_t &cell = grid[static_cast<size_t>(nz) * SIDE + nx];
                // Labelling a tile as it is queued, not as it is taken out, lets it enter the
                // queue only once. The centre tile, at dx = dz = 0, is already labelled and drops
                // out here.
                if (cell < 0 && kind(nx, nz) == own) {
                  cell = id;
                  open.emplace_back(nx, nz);
                }
              }
            }
          }
        }
      }
      // Overwritten, not summed: both passes label the same grid, so this is the count of one
      // pass.
      regions = tiles.size();
      benchmark::DoNotOptimize(grid.data());
    }
  }
  state.counters["regions"] = static_cast<double>(regions);
}
BENCHMARK(BM_Flood_Fill_Labelling)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace region_map_bench
