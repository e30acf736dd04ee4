#include "gameset/Terrain_Blueprint.h"
#include "orders/Movable_Route.h"
#include "orders/Passable_Region_Map.h"
#include "orders/Path_Request_Queue.h"
#include "orders/Server_Movable.h"
#include "orders/Terrain_Region_Map.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/orders/Tile_Walker.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace path_search_bench {

namespace {

constexpr int32_t BUDGET = 60000;

enum Trip : int32_t { SHORT = 0, LONG = 1, UNREACHABLE = 2 };

// Walks everything but rock and water.
class Bench_Walker : public Tile_Walker<Bench_Walker> {
 public:
  explicit Bench_Walker(const Terrain_Blueprint &rock) : rock(rock) {}

  void Asked(char, int32_t, int32_t) { ++tileTests; }
  bool Walkable(const Landscape_Tile &tile) const {
    return tile.pathfindingState != Landscape_Tile::BLOCKED && tile.groundTerrain != &rock &&
           tile.overrideTerrain == nullptr;
  }

  // The tile tests the search or the flood asked of the walker: the search
  // asks one for every candidate and two more beside every diagonal step.
  int64_t tileTests = 0;

 private:
  const Terrain_Blueprint &rock;
};

// A side x side map of rock walls every eighth column, each with one gap at
// a row of a fixed random sequence, and a few lakes; the start is at the
// bottom left. The goal is a few walls away (short), in the far corner
// (long), or in the far corner inside a ring of rock (unreachable).
std::vector<std::string> Generated_Map(const int32_t side, const Trip trip) {
  std::vector<std::string> lines(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.'));
  auto at = [&](const int32_t column, const int32_t row) -> char & {
    return lines[static_cast<size_t>(side - 1 - row)][static_cast<size_t>(column)];
  };
  uint32_t state = 12345u + static_cast<uint32_t>(side);
  auto next = [&](const int32_t range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(range));
  };
  for (int32_t column = 8; column < side - 4; column += 8) {
    const int32_t gap = 1 + next(side - 2);
    for (int32_t row = 0; row < side; ++row) {
      at(column, row) = row == gap || row == gap + 1 ? '.' : '#';
    }
  }
  for (int32_t lake = 0; lake < side / 16; ++lake) {
    const int32_t column = 1 + 8 * next(side / 8 - 1) + 2;
    const int32_t row = 4 + next(side - 12);
    for (int32_t dz = 0; dz < 3; ++dz) {
      for (int32_t dx = 0; dx < 3; ++dx) {
        at(column + dx, row + dz) = '~';
      }
    }
  }
  at(1, 1) = 'S';
  const int32_t far = side - 3;
  if (trip == SHORT) {
    at(20, 12) = 'G';
  } else {
    for (int32_t dz = -1; dz <= 1; ++dz) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        at(far + dx, far + dz) = trip == UNREACHABLE ? '#' : '.';
      }
    }
    at(far, far) = 'G';
  }
  return lines;
}

struct Bench_Map {
  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint dirt{"Dirt"};
  Terrain_Blueprint rock{"Rock"};
  Terrain_Blueprint water{"Water"};
  Terrain_Blueprint shallow{"Shallow Water"};
  Drawn_Terrains terrains{&grass, &dirt, &rock, &water, &shallow};
  std::unique_ptr<Drawn_Landscape> landscape;
  Bench_Walker walker{rock};

  Bench_Map(const int32_t side, const Trip trip) {
    landscape = std::make_unique<Drawn_Landscape>(Generated_Map(side, trip), terrains);
    Terrain_Region_Map::Instance().Build(*landscape);
    Passable_Region_Map::Instance().Build(*landscape);
  }
  ~Bench_Map() {
    Passable_Region_Map::Instance().Clear();
    Terrain_Region_Map::Instance().Clear();
    Server_Landscape::Set_Current(nullptr);
  }
};

// One request from S to G worked off by the queue, one run of the server's
// budget after another.
void BM_Path_Search(benchmark::State &state) {
  const Trip trip = static_cast<Trip>(state.range(1));
  Bench_Map map(static_cast<int32_t>(state.range(0)), trip);
  const Vec3<float> start = Drawn_Landscape::Centre(map.landscape->startColumn, map.landscape->startRow);
  const Vec3<float> goal = Drawn_Landscape::Centre(map.landscape->goalColumn, map.landscape->goalRow);
  Movable_Route route;
  Path_Request_Queue &queue = Path_Request_Queue::Instance();
  int64_t units = 0;
  int64_t runs = 0;
  const uint64_t expandedBefore = route.tileNodesExpanded;
  const int64_t testsBefore = map.walker.tileTests;
  std::chrono::duration<double, std::milli> searching{0.0};
  for (auto _ : state) {
    route.startPoint = {start.x, start.z};
    route.destination = goal;
    map.walker.result = 0;
    const auto began = std::chrono::steady_clock::now();
    queue.Submit(map.walker, 1, route, {0.0f, 0.0f});
    while (map.walker.result == 0) {
      units += queue.Run(BUDGET);
      ++runs;
    }
    searching += std::chrono::steady_clock::now() - began;
    benchmark::DoNotOptimize(route.tilePath.size());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ms_per_60000_units"] = searching.count() / (static_cast<double>(units) / BUDGET);
  state.counters["runs_to_finish"] = static_cast<double>(runs) / iterations;
  state.counters["units"] = static_cast<double>(units) / iterations;
  state.counters["nodes_expanded"] = static_cast<double>(route.tileNodesExpanded - expandedBefore) / iterations;
  state.counters["result"] = map.walker.result;
  state.counters["tile_tests"] = static_cast<double>(map.walker.tileTests - testsBefore) / iterations;
  // Bench_Main prints each case's time as a multiple of the flood's.
  state.SetLabel("against BM_Flood_Fill");
  route.Reset();
}

// The reference: a plain breadth-first flood over the same tiles with the
// same tile test, from the start until the goal is reached or nothing is
// left.
void BM_Flood_Fill(benchmark::State &state) {
  const Trip trip = static_cast<Trip>(state.range(1));
  Bench_Map map(static_cast<int32_t>(state.range(0)), trip);
  Drawn_Landscape &landscape = *map.landscape;
  const int32_t columns = static_cast<int32_t>(landscape.Columns());
  const int32_t rows = static_cast<int32_t>(landscape.Rows());
  std::vector<uint8_t> seen(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  std::deque<std::pair<int32_t, int32_t>> frontier;
  int64_t visited = 0;
  for (auto _ : state) {
    std::fill(seen.begin(), seen.end(), 0);
    frontier.clear();
    frontier.emplace_back(landscape.startColumn, landscape.startRow);
    seen[static_cast<size_t>(landscape.startRow * columns + landscape.startColumn)] = 1;
    while (!frontier.empty()) {
      const auto [column, row] = frontier.front();
      frontier.pop_front();
      ++visited;
      if (column == landscape.goalColumn && row == landscape.goalRow) {
        break;
      }
      static constexpr int32_t STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto &step : STEPS) {
        const int32_t x = column + step[0];
        const int32_t z = row + step[1];
        Landscape_Tile *const tile = landscape.Get_Tile(x, z);
        if (tile == nullptr || seen[static_cast<size_t>(z * columns + x)] != 0) {
          continue;
        }
        seen[static_cast<size_t>(z * columns + x)] = 1;
        if (map.walker.Can_Traverse_Tile_At(*tile, x, z)) {
          frontier.emplace_back(x, z);
        }
      }
    }
  }
  state.counters["tiles_visited"] = static_cast<double>(visited) / static_cast<double>(state.iterations());
  state.counters["tile_tests"] = static_cast<double>(map.walker.tileTests) / static_cast<double>(state.iterations());
}

void Trips(benchmark::internal::Benchmark *bench) {
  for (const int64_t side : {64, 128, 256}) {
    for (const int64_t trip : {SHORT, LONG, UNREACHABLE}) {
      bench->Args({side, trip});
    }
  }
  bench->ArgNames({"side", "trip"});
  bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Path_Search)->Apply(Trips);
BENCHMARK(BM_Flood_Fill)->Apply(Trips);

}  // namespace

}  // namespace path_search_bench
