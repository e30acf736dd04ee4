#include "core/Vec2.h"
#include "core/Vec3.h"
#include "objects/Server_Prop.h"
#include "orders/Collision_Manager.h"
#include "orders/Move_Command.h"
#include "orders/Server_Collidable.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace walking_units_bench {

namespace {

constexpr int32_t UNITS = 1000;
constexpr float TICK = 0.2f;
// Long enough that no walk ends while the benchmark runs.
constexpr float WALK_SECONDS = 1.0e6f;

// A unit's straight walk: from its place in a block across the field.
Vec2<float> From(const int32_t i) {
  return {10.0f + 2.5f * static_cast<float>(i % 40), 10.0f + 2.5f * static_cast<float>(i / 40)};
}
Vec2<float> To(const int32_t i) { return {From(i).x + 500.0f, From(i).y + 300.0f}; }

// A thousand bodies of the level, each on a long straight timed move; a tick
// ends the moves due and brings every walking body to its place.
struct Walking_Field {
  Walking_Field() {
    Collision_Manager::Set_Current(&manager);
    for (int32_t i = 0; i < UNITS; ++i) {
      bodies.push_back(std::make_unique<Server_Collidable>(100 + i));
      bodies.back()->Start_Move(0.0f, WALK_SECONDS, Move_Command::Straight(From(i), To(i)));
    }
  }
  ~Walking_Field() {
    bodies.clear();
    Collision_Manager::Set_Current(nullptr);
  }

  Collision_Manager manager;
  std::vector<std::unique_ptr<Server_Collidable>> bodies;
};

void BM_Walking_Units_Tick(benchmark::State &state) {
  Walking_Field field;
  float now = 0.0f;
  for (auto _ : state) {
    now += TICK;
    field.manager.Update(now);
    field.manager.Update_Positions(now);
    benchmark::DoNotOptimize(field.bodies.front()->position);
  }
}

// The reference: as many places interpolated along the same straight lines
// at the same times, written to one array.
void BM_Straight_Line_Interpolations(benchmark::State &state) {
  std::vector<Vec2<float>> from;
  std::vector<Vec2<float>> to;
  for (int32_t i = 0; i < UNITS; ++i) {
    from.push_back(From(i));
    to.push_back(To(i));
  }
  std::vector<Vec3<float>> places(UNITS);
  float now = 0.0f;
  for (auto _ : state) {
    now += TICK;
    const float fraction = now / WALK_SECONDS;
    for (size_t i = 0; i < places.size(); ++i) {
      places[i] = {from[i].x + (to[i].x - from[i].x) * fraction, 0.0f, from[i].y + (to[i].y - from[i].y) * fraction};
    }
    benchmark::DoNotOptimize(places.data());
  }
}

// --- Walking over the game tiles, where a body's arrival on a tile meets
// its occupants.

constexpr uint32_t MAP_TILES = 256;
constexpr float TILE = Landscape::TILE_SIZE;
// A walker covers a tile in five ticks, so a fifth of them cross into
// another tile at every tick.
constexpr float WALKING_SPEED = TILE;
// Walks of 1000 ticks' length, as many as every run of a case takes.
constexpr int64_t TICKS = 1000;
constexpr float WALK_LENGTH = WALKING_SPEED * TICK * static_cast<float>(TICKS);

// Walkers stand in a block 40 wide, two and a half units apart (four to a
// tile), and walk east together.
Vec2<float> Block_Place(const int32_t i) {
  return {20.0f + 2.5f * static_cast<float>(i % 40), 20.0f + 2.5f * static_cast<float>(i / 40)};
}

class Walk_Tiles : public Server_Landscape {
 public:
  Walk_Tiles() : Server_Persistent(2), Server_Landscape(2, nullptr) { Lay_Tiles(MAP_TILES, MAP_TILES); }
};

// Flat ground of 256 by 256 tiles with its game tiles, and walkers that
// stand on them: props of the one side, which meet nobody on the way.
struct Tile_Walk {
  explicit Tile_Walk(const int32_t walkers) {
    Landscape::Build_Input input;
    input.gridWidth = MAP_TILES + 1;
    input.gridHeight = MAP_TILES + 1;
    input.heights.assign(static_cast<size_t>(input.gridWidth) * input.gridHeight, 0.0f);
    ground.Build(input);
    tiles.Take_Steepest_Normals(ground);
    Landscape::Set_Current(&ground);
    Server_Landscape::Set_Current(&tiles);
    Collision_Manager::Set_Current(&manager);
    for (int32_t i = 0; i < walkers; ++i) {
      bodies.push_back(std::make_unique<Server_Prop>(100 + i, nullptr));
      const Vec2<float> from = Block_Place(i);
      bodies.back()->Place(0.0f, {from.x, 0.0f, from.y});
      bodies.back()->Update_Map_Cell();
      bodies.back()->Start_Move(0.0f, WALK_LENGTH / WALKING_SPEED,
                                Move_Command::Straight(from, {from.x + WALK_LENGTH, from.y}));
    }
    manager.Update(0.0f);
  }
  ~Tile_Walk() {
    bodies.clear();
    Collision_Manager::Set_Current(nullptr);
    Server_Landscape::Set_Current(nullptr);
    Landscape::Set_Current(nullptr);
  }

  Landscape ground;
  Walk_Tiles tiles;
  Collision_Manager manager;
  std::vector<std::unique_ptr<Server_Prop>> bodies;
};

void BM_Walking_Units_Over_Tiles(benchmark::State &state) {
  Tile_Walk walk(static_cast<int32_t>(state.range(0)));
  float now = 0.0f;
  for (auto _ : state) {
    now += TICK;
    walk.manager.Update(now);
    walk.manager.Update_Positions(now);
    benchmark::DoNotOptimize(walk.bodies.front()->position);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));  state.SetComplexityN(state.range(0));
}

// The reference: the same places along the same lines at the same times,
// each walker moved to the tile it reached in a grid of plain lists of
// the same size, by the same removal and append as a game tile's.
void BM_Straight_Walks_Over_Plain_Tiles(benchmark::State &state) {
  const int32_t walkers = static_cast<int32_t>(state.range(0));
  std::vector<std::vector<int32_t>> grid(static_cast<size_t>(MAP_TILES) * MAP_TILES);
  std::vector<Vec2<float>> from;
  std::vector<Vec3<float>> places;
  std::vector<size_t> tileOf;
  const auto Tile_At = [](const Vec3<float> &at) {
    return static_cast<size_t>(at.z / TILE) * MAP_TILES + static_cast<size_t>(at.x / TILE);
  };
  for (int32_t i = 0; i < walkers; ++i) {
    from.push_back(Block_Place(i));
    places.push_back({from.back().x, 0.0f, from.back().y});
    tileOf.push_back(Tile_At(places.back()));
    grid[tileOf.back()].push_back(i);
  }
  float now = 0.0f;
  for (auto _ : state) {
    now += TICK;
    for (size_t i = 0; i < places.size(); ++i) {
      places[i] = {from[i].x + WALKING_SPEED * now, 0.0f, from[i].y};
      const size_t tile = Tile_At(places[i]);
      if (tile != tileOf[i]) {
        std::vector<int32_t> &left = grid[tileOf[i]];
        left.erase(std::find(left.begin(), left.end(), static_cast<int32_t>(i)));
        grid[tile].push_back(static_cast<int32_t>(i));
        tileOf[i] = tile;
      }
    }
    benchmark::DoNotOptimize(places.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Walking_Units_Tick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Straight_Line_Interpolations)->Unit(benchmark::kMicrosecond);
// 1000 walkers should cost no more than twelve times 100.
BENCHMARK(BM_Walking_Units_Over_Tiles)->Arg(100)->Arg(1000)->Iterations(TICKS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Straight_Walks_Over_Plain_Tiles)->Arg(100)->Arg(1000)->Iterations(TICKS)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace walking_units_bench
