/*
 * Times the planning of a group move for blocks of 50, 200 and 1000 walkers, beside a plain
 * nearest-spot assignment on rings around the same target. A field supplies both with the same
 * starting positions; the planner also gets the walkers themselves, whose answers about tiles
 * decide where they can go. The field is built outside the timed loop, so only the planning is
 * measured.
 */
#include "core/Angle_Constants.h"
#include "core/Vec3.h"
#include "gameset/Terrain_Blueprint.h"
#include "orders/Group_Move.h"
#include "orders/Server_Movable.h"
#include "tests/orders/Drawn_Landscape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace group_move_bench {

namespace {

// Walks everything but rock; stands where it was put.
class Group_Walker : public Server_Movable {
 public:
  // The ground position's second coordinate becomes z, with height 0.
  Group_Walker(const Terrain_Blueprint &rock, const Vec2<float> &at) : rock(rock), position{at.x, 0.0f, at.y} {}
  // The reference arguments are left as the caller set them; only the return value carries an
  // answer.
  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &, int32_t &, int32_t, int32_t) override {
    return Walkable(tile);
  }
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &, int32_t &) override { return Walkable(tile); }
  bool Can_Traverse_Tile_At(const Landscape_Tile &tile, int32_t, int32_t) override { return Walkable(tile); }
  bool Can_Traverse_Tile(const Landscape_Tile &tile) override { return Walkable(tile); }
  bool Can_Traverse_Terrain(const Landscape_Tile &tile) override { return Walkable(tile); }
  float Get_Radius() override { return 1.0f; }
  const Vec3<float> *Get_Position() override { return &position; }

 private:
  // Compares addresses, not names, so the walker must be given the very rock blueprint that the
  // landscape was drawn with.
  bool Walkable(const Landscape_Tile &tile) const { return tile.groundTerrain != &rock; }

  const Terrain_Blueprint &rock;
  Vec3<float> position;
};

// A 64 by 64 tile field with a few rock tiles near the target; the group
// stands in a block in the lower left, the target is the middle.
struct Group_Field {
  static constexpr Vec2<float> TARGET = {160.0f, 160.0f};

  explicit Group_Field(const int32_t units) {
    terrains.grass = &grass;
    terrains.rock = &rock;
    std::vector<std::string> lines(64, std::string(64, '.'));
    for (int32_t i = 0; i < 6; ++i) {
      // Marks character 34 in each of the strings 28 to 33, a straight wall of six tiles.
      lines[static_cast<size_t>(28 + i)][static_cast<size_t>(34)] = '#';
    }
    landscape = std::make_unique<Drawn_Landscape>(lines, terrains);
    for (int32_t i = 0; i < units; ++i) {
      // Twenty to a row, 2.5 apart: unit 47 is in column 7 of row 2 and stands at (37.5, 25). A
      // thousand units fill 50 rows, up to 142.5.
      const Vec2<float> at = {20.0f + 2.5f * static_cast<float>(i % 20), 20.0f + 2.5f * static_cast<float>(i / 20)};
      walkers.push_back(std::make_unique<Group_Walker>(rock, at));
      // A plain pointer to a walker that the vector above owns. It stays valid when that vector
      // grows, since the walkers live on the heap. The three vectors share one index per unit.
      movables.push_back(walkers.back().get());
      positions.push_back(at);
    }
  }
  // This body runs before the members are destroyed, so the current landscape is cleared while the
  // field's own still exists.
  ~Group_Field() { Server_Landscape::Set_Current(nullptr); }

  // The terrains and walkers refer to these two blueprints, so they are declared first and
  // destroyed last.
  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint rock{"Rock"};
  Drawn_Terrains terrains;
  std::unique_ptr<Drawn_Landscape> landscape;
  std::vector<std::unique_ptr<Group_Walker>> walkers;
  std::vector<Server_Movable *> movables;
  std::vector<Vec2<float>> positions;
};

void BM_Plan_Group_Move(benchmark::State &state) {
  Group_Field field(static_cast<int32_t>(state.range(0)));
  std::vector<Vec2<float>> planned;
  for (auto _ : state) {
    Plan_Group_Move(field.movables, Group_Field::TARGET, planned);
    benchmark::DoNotOptimize(planned.data());
  }
}

// The reference: the same ring spots without tile or claim tests, and each
// member in turn taking the nearest spot still open.
void BM_Nearest_Ring_Spots(benchmark::State &state) {
  Group_Field field(static_cast<int32_t>(state.range(0)));
  const size_t count = field.positions.size();
  std::vector<Vec2<float>> planned;
  for (auto _ : state) {
    std::vector<Vec2<float>> spots;
    spots.reserve(count);
    for (int32_t ring = 0; spots.size() < count; ++ring) {
      // Ring 0 rounds to 0 and is raised to one spot, the target itself. Rings 1, 2 and 3 hold 6,
      // 12 and 18 spots, 37 in all with the first; for 50 members, ring 4 gives 13 of its 25.
      const int32_t onRing = std::max(1, static_cast<int32_t>(TWO_PI * static_cast<float>(ring)));
      for (int32_t i = 0; i < onRing && spots.size() < count; ++i) {
        const float angle = static_cast<float>(i) * TWO_PI / static_cast<float>(onRing);
        const float distance = 2.2f * static_cast<float>(ring);
        spots.push_back({Group_Field::TARGET.x + distance * std::cos(angle),
                         Group_Field::TARGET.y + distance * std::sin(angle)});
      }
    }
    std::vector<bool> taken(count, false);
    planned.assign(count, Group_Field::TARGET);
    for (size_t member = 0; member < count; ++member) {
      float best = std::numeric_limits<float>::max();
      size_t choice = 0;
      for (size_t spot = 0; spot < count; ++spot) {
        const float dx = spots[spot].x - field.positions[member].x;
        const float dz = spots[spot].y - field.positions[member].y;
        // Squared distances order the spots just as real ones would, without a root. The strict
        // comparison lets the earlier spot win a tie.
        if (!taken[spot] && dx * dx + dz * dz < best) {
          best = dx * dx + dz * dz;
          choice = spot;
        }
      }
      // There are as many spots as members, so each member still finds one open. Earlier members
      // choose first, and the work grows with the square of the count: a million looks for 1000.
      taken[choice] = true;
      planned[member] = spots[choice];
    }
    benchmark::DoNotOptimize(planned.data());
  }
}

// From 200 to 1000 members the plan should cost no more than 25 times as
// much, and a plan of 1000 fit in a tenth of a 0.2 s tick.
BENCHMARK(BM_Plan_Group_Move)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Nearest_Ring_Spots)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace group_move_bench
