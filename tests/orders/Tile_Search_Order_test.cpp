#include "orders/Tile_Search.h"

#include "gameset/Terrain_Blueprint.h"
#include "orders/Movable_Route.h"
#include "orders/Server_Movable.h"
#include "orders/Terrain_Region_Map.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/orders/Tile_Walker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tile_search_order_test {

namespace {

// FNV-1a, a byte at a time.
void Mix(uint64_t &hash, const uint32_t value) {
  for (int32_t shift = 0; shift < 32; shift += 8) {
    hash ^= (value >> shift) & 0xffu;
    hash *= 1099511628211ull;
  }
}

// Walks dry ground; both tile tests are recorded in the order asked.
class Recording_Walker : public Tile_Walker<Recording_Walker> {
 public:
  explicit Recording_Walker(const Terrain_Blueprint &rock) : rock(rock) {}

  void Asked(const char kind, const int32_t column, const int32_t row) {
    Mix(testsHash, static_cast<uint32_t>(kind));
    Mix(testsHash, static_cast<uint32_t>(column));
    Mix(testsHash, static_cast<uint32_t>(row));
    ++tests;
  }
  bool Walkable(const Landscape_Tile &tile) const { return Walks_Dry_Ground(tile, rock); }

  // Over every test asked, kind and tile.
  uint64_t testsHash = 14695981039346656037ull;
  int64_t tests = 0;

 private:
  const Terrain_Blueprint &rock;
};

enum Goal : int32_t { FAR_CORNER = 0, ENCLOSED = 1, NEAR = 2 };

// A side x side map of rock walls every sixth column, each with a two-tile
// gap at a row of a fixed random sequence, lakes and a steep patch between
// them; the start lies at the bottom left.
std::vector<std::string> Walled_Map(const int32_t side, const Goal goal) {
  std::vector<std::string> lines(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.'));
  auto at = [&](const int32_t column, const int32_t row) -> char & {
    return lines[static_cast<size_t>(side - 1 - row)][static_cast<size_t>(column)];
  };
  uint32_t state = 977u + static_cast<uint32_t>(side);
  auto next = [&](const int32_t range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(range));
  };
  for (int32_t column = 6; column < side - 3; column += 6) {
    const int32_t gap = next(side - 1);
    for (int32_t row = 0; row < side; ++row) {
      at(column, row) = row == gap || row == gap + 1 ? '.' : '#';
    }
    const int32_t lake = 2 + next(side - 5);
    at(column - 3, lake) = '~';
    at(column - 2, lake) = '~';
    at(column - 3, lake + 1) = '^';
    at(column - 2, lake + 2) = '~';
  }
  at(1, 1) = 'S';
  const int32_t far = side - 3;
  if (goal == NEAR) {
    at(9, 4) = 'G';
    return lines;
  }
  for (int32_t dz = -1; dz <= 1; ++dz) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      at(far + dx, far + dz) = goal == ENCLOSED ? '#' : '.';
    }
  }
  at(far, far) = 'G';
  return lines;
}

}  // namespace

// The search's results turn on the order it tests tiles and expands nodes:
// the tiles tested, the path found and the work of every run are pinned
// here, over walls, lakes, cliffs and a walled goal, whole and in slices of
// the budget, so that any change to that order shows.
TEST(Tile_Search_Order, Tests_Expansions_And_Paths_Stay_As_Pinned) {
  struct Case {
    const char *name;
    int32_t side;
    Goal goal;
    int32_t budget;
    int32_t approach;
    size_t pathTiles;
    uint64_t expanded;
    int64_t tests;
    uint64_t hash;
  };
  const Case cases[] = {
      {"far corner", 40, FAR_CORNER, 60000, 0, 77, 411, 3575, 0x55299eb42fc8f02ull},
      {"far corner in slices", 40, FAR_CORNER, 7, 0, 77, 411, 3575, 0xaa5db61ddf7d23ecull},
      {"walled goal", 40, ENCLOSED, 60000, 0, 76, 1752, 15119, 0x8f3345eaee96b1dcull},
      {"walled goal in slices", 40, ENCLOSED, 3, 0, 76, 1752, 15119, 0x7328bae1715b446cull},
      {"near goal in range", 24, NEAR, 60000, 12, 40, 146, 1230, 0xb487e8dde53e47d8ull},
      {"far corner in range, one a run", 24, FAR_CORNER, 1, 30, 47, 127, 1105, 0xfbc201fa3261234eull},
  };
  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint dirt{"Dirt"};
  Terrain_Blueprint rock{"Rock"};
  Terrain_Blueprint water{"Water"};
  Terrain_Blueprint shallow{"Shallow Water"};
  const Drawn_Terrains terrains{&grass, &dirt, &rock, &water, &shallow};
  for (const Case &c : cases) {
    Drawn_Landscape landscape(Walled_Map(c.side, c.goal), terrains);
    Terrain_Region_Map::Instance().Build(landscape);
    Recording_Walker walker(rock);
    Movable_Route route;
    Aim_Final_Leg(route, landscape, walker);
    route.nodeLimit = 100000;
    if (c.approach > 0) {
      route.stopInRange = 1;
      route.preferInRange = 1;
      route.approachDistance = c.approach;
    }
    uint64_t hash = walker.testsHash;
    int32_t work = 0;
    int32_t result = Tile_Search::Start(route, work, c.budget);
    Mix(hash, static_cast<uint32_t>(work));
    while (result == Tile_Search::BUDGET_USED) {
      work = 0;
      result = Tile_Search::Continue(route, work, c.budget);
      Mix(hash, static_cast<uint32_t>(work));
    }
    std::vector<std::pair<int32_t, int32_t>> path;
    for (const Tile_Search_Node *node = route.foundNode; node != nullptr; node = node->parent) {
      path.insert(path.begin(), {node->column, node->row});
      Mix(hash, static_cast<uint32_t>(node->column));
      Mix(hash, static_cast<uint32_t>(node->row));
    }
    Mix(hash, static_cast<uint32_t>(walker.testsHash));
    Mix(hash, static_cast<uint32_t>(walker.testsHash >> 32));
    Mix(hash, route.destinationCheck);
    EXPECT_EQ(result, Tile_Search::FOUND) << c.name;
    EXPECT_EQ(path.size(), c.pathTiles) << c.name;
    EXPECT_EQ(route.tileNodesExpanded, c.expanded) << c.name;
    EXPECT_EQ(walker.tests, c.tests) << c.name;
    EXPECT_EQ(hash, c.hash) << c.name;
    route.Reset();
    Terrain_Region_Map::Instance().Clear();
  }
  Server_Landscape::Set_Current(nullptr);
}

}  // namespace tile_search_order_test
