#include "orders/Tile_Search.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Diagnostic_Trace.h"

#include "gameset/Terrain_Blueprint.h"
#include "orders/Movable_Route.h"
#include "orders/Server_Movable.h"
#include "orders/Terrain_Region_Map.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/orders/Tile_Walker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tile_search_test {

namespace {

using Tiles = std::vector<std::pair<int32_t, int32_t>>;

// Walks dry ground; every tile test is recorded in order.
class Test_Walker : public Tile_Walker<Test_Walker> {
 public:
  explicit Test_Walker(const Terrain_Blueprint &rock) : rock(rock) {}

  void Asked(const char kind, const int32_t column, const int32_t row) {
    if (kind == 'T') {
      tested.emplace_back(column, row);
    }
  }
  bool Walkable(const Landscape_Tile &tile) const { return Walks_Dry_Ground(tile, rock); }

  Tiles tested;

 private:
  const Terrain_Blueprint &rock;
};

class Tile_Search_Test : public ::testing::Test {
 protected:
  void TearDown() override {
    route.Reset();
    Terrain_Region_Map::Instance().Clear();
    Server_Landscape::Set_Current(nullptr);
  }

  // Lays the drawing and aims the route's final leg from S to G.
  void Draw(const std::vector<std::string> &lines) {
    route.Reset();
    landscape = std::make_unique<Drawn_Landscape>(lines, terrains);
    Terrain_Region_Map::Instance().Build(*landscape);
    Aim_Final_Leg(route, *landscape, walker);
    route.nodeLimit = 100000;
  }

  int32_t Search(const int32_t budget = 60000) {
    int32_t work = 0;
    return Tile_Search::Start(route, work, budget);
  }

  Tiles Found_Path() const {
    Tiles tiles;
    for (const Tile_Search_Node *node = route.foundNode; node != nullptr; node = node->parent) {
      tiles.insert(tiles.begin(), {node->column, node->row});
    }
    return tiles;
  }

  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint dirt{"Dirt"};
  Terrain_Blueprint rock{"Rock"};
  Terrain_Blueprint water{"Water"};
  Terrain_Blueprint shallow{"Shallow Water"};
  Drawn_Terrains terrains{&grass, &dirt, &rock, &water, &shallow};
  std::unique_ptr<Drawn_Landscape> landscape;
  Test_Walker walker{rock};
  Movable_Route route;
};

std::vector<std::string> Open_Field(const int32_t side, const std::pair<int32_t, int32_t> start,
                                    const std::pair<int32_t, int32_t> goal) {
  std::vector<std::string> lines(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.'));
  lines[static_cast<size_t>(side - 1 - start.second)][static_cast<size_t>(start.first)] = 'S';
  lines[static_cast<size_t>(side - 1 - goal.second)][static_cast<size_t>(goal.first)] = 'G';
  return lines;
}

}  // namespace

// A program that never installed the region maps searches over a landscape
// the map was not built for: the path is not found, and the trace says why.
TEST_F(Tile_Search_Test, A_Landscape_Without_Its_Region_Map_Finds_No_Path_And_Says_Why) {
  Draw(Open_Field(8, {1, 1}, {6, 6}));
  Terrain_Region_Map::Instance().Clear();
  std::string traced;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traced](const std::string &text) { traced += text; });
  const int32_t result = Search();
  Set_Diagnostic_Sink(previous);
  EXPECT_EQ(result, Tile_Search::NOT_FOUND);
  EXPECT_EQ(route.foundNode, nullptr);
  EXPECT_NE(traced.find("region map"), std::string::npos) << traced;
}

TEST_F(Tile_Search_Test, Start_Tile_That_Is_The_Goal_Tile_Is_Found_At_Once) {
  Draw({"...", ".S.", "..G"});
  route.legGoal = {7.0f, 0.0f, 8.0f};
  EXPECT_EQ(Search(), Tile_Search::FOUND);
  EXPECT_EQ(route.startNode, nullptr);
  EXPECT_EQ(route.foundNode, nullptr);
  EXPECT_TRUE(walker.tested.empty());
  EXPECT_EQ(route.destinationCheck, 1);
}

TEST_F(Tile_Search_Test, Finds_The_Way_Round_A_Wall) {
  Draw({
      ".....",
      ".###.",
      "S#..G",
      ".#...",
      "...#.",
  });
  EXPECT_EQ(Search(), Tile_Search::FOUND);
  // Steps cost 1 while the estimate counts 5 a tile, so the search heads
  // for the goal greedily and takes the first way round it finds.
  EXPECT_EQ(Found_Path(), (Tiles{{0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {4, 2}}));
  EXPECT_EQ(route.found, 1);
  EXPECT_EQ(route.destinationCheck, 1);
  EXPECT_FLOAT_EQ(route.legStart.x, 22.5f);
  EXPECT_FLOAT_EQ(route.legStart.y, 12.5f);
}

TEST_F(Tile_Search_Test, A_Node_Offers_Its_Neighbours_By_The_Way_It_Came) {
  // The goal lies ten steps away in each direction in turn, so the node
  // popped after the start is its neighbour that way; the tiles tested
  // after the start's eight are that node's candidates.
  struct Case {
    int32_t dx;
    int32_t dz;
    std::vector<int32_t> directions;
  };
  static constexpr int32_t STEP_X[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  static constexpr int32_t STEP_Z[8] = {1, 1, 1, 0, -1, -1, -1, 0};
  const Case cases[] = {
      {-1, 1, {0, 2, 6, 1, 7}}, {0, 1, {0, 1, 2, 3, 7}},   {1, 1, {0, 1, 2, 4, 3}},  {1, 0, {2, 3, 4, 1, 5}},
      {1, -1, {2, 4, 6, 3, 5}}, {0, -1, {6, 5, 4, 3, 7}}, {-1, -1, {0, 4, 6, 5, 7}}, {-1, 0, {0, 7, 6, 1, 5}},
  };
  for (const Case &c : cases) {
    Draw(Open_Field(21, {10, 10}, {10 + 10 * c.dx, 10 + 10 * c.dz}));
    walker.tested.clear();
    ASSERT_EQ(Search(), Tile_Search::FOUND);
    Tiles expected = {{9, 11}, {11, 11}, {11, 9}, {9, 9}, {10, 11}, {11, 10}, {10, 9}, {9, 10}};
    for (const int32_t direction : c.directions) {
      expected.emplace_back(10 + c.dx + STEP_X[direction], 10 + c.dz + STEP_Z[direction]);
    }
    ASSERT_GE(walker.tested.size(), expected.size());
    EXPECT_EQ(Tiles(walker.tested.begin(), walker.tested.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected)
        << c.dx << "," << c.dz;
  }
}

TEST_F(Tile_Search_Test, Diagonal_Step_Needs_Both_Flanking_Tiles) {
  struct Case {
    std::vector<std::string> map;
    int32_t result;
    Tiles path;
  };
  const Case cases[] = {
      {{"...", ".G.", "S.."}, Tile_Search::FOUND, {{0, 0}, {1, 1}}},
      {{"...", ".G.", "S#."}, Tile_Search::FOUND, {{0, 0}, {0, 1}, {1, 1}}},
      {{"...", "#G.", "S.."}, Tile_Search::FOUND, {{0, 0}, {1, 0}, {1, 1}}},
      // The diagonal tile itself is grass, but the start is walled in.
      {{"...", "#G.", "S#."}, Tile_Search::NOT_FOUND, {}},
  };
  for (const Case &c : cases) {
    Draw(c.map);
    EXPECT_EQ(Search(), c.result);
    EXPECT_EQ(Found_Path(), c.path);
  }
}

TEST_F(Tile_Search_Test, Stop_In_Range_Ends_At_The_First_Node_Nearer_Than_The_Distance) {
  // Tile centres on the row lie 5, 10, 15 units from the goal: the search
  // stops at the first whose distance is strictly below the approach.
  struct Case {
    int32_t approach;
    int32_t column;
    uint8_t exact;
  };
  const Case cases[] = {{5, 9, 1}, {6, 8, 0}, {10, 8, 0}, {11, 7, 0}, {12, 7, 0}, {16, 6, 0}};
  for (const Case &c : cases) {
    Draw({"S........G"});
    route.stopInRange = 1;
    route.approachDistance = c.approach;
    EXPECT_EQ(Search(), Tile_Search::FOUND);
    ASSERT_NE(route.foundNode, nullptr);
    EXPECT_EQ(route.foundNode->column, c.column) << "approach " << c.approach;
    EXPECT_EQ(route.destinationCheck, c.exact);
  }
}

TEST_F(Tile_Search_Test, Enclosed_Goal_Restarts_Towards_The_Nearest_Tile_Reached) {
  Draw({
      "......",
      "S..###",
      "...#G#",
      "...###",
  });
  EXPECT_EQ(Search(), Tile_Search::FOUND);
  ASSERT_NE(route.foundNode, nullptr);
  // (2, 1) and (2, 2) lie equally near; the first made wins.
  EXPECT_EQ(route.foundNode->column, 2);
  EXPECT_EQ(route.destinationCheck, 0);
  EXPECT_EQ(route.bestTile, nullptr);
  EXPECT_FLOAT_EQ(route.destination.x, route.foundNode->centre.x);
  EXPECT_FLOAT_EQ(route.destination.z, route.foundNode->centre.z);
  // The leg's own goal point keeps the point asked for.
  EXPECT_FLOAT_EQ(route.legGoal.x, 22.5f);
}

TEST_F(Tile_Search_Test, Budget_Running_Out_Between_Candidates_Resumes_With_The_Rest) {
  Draw(Open_Field(9, {4, 4}, {8, 8}));
  ASSERT_EQ(Search(), Tile_Search::FOUND);
  const Tiles uninterrupted = Found_Path();
  const Tiles allTested = walker.tested;

  Draw(Open_Field(9, {4, 4}, {8, 8}));
  walker.tested.clear();
  // Three candidates of the start's eight are worth the budget of 2.
  int32_t work = 0;
  EXPECT_EQ(Tile_Search::Start(route, work, 2), Tile_Search::BUDGET_USED);
  EXPECT_EQ(work, 3);
  EXPECT_EQ(route.candidates.size(), 5u);
  EXPECT_EQ(walker.tested.size(), 3u);
  int32_t result = Tile_Search::BUDGET_USED;
  while (result == Tile_Search::BUDGET_USED) {
    work = 0;
    result = Tile_Search::Continue(route, work, 2);
  }
  EXPECT_EQ(result, Tile_Search::FOUND);
  EXPECT_EQ(Found_Path(), uninterrupted);
  EXPECT_EQ(walker.tested, allTested);
}

namespace {

// A building as the path finder sees one: it answers the building interface.
class Test_Building : public Server_Side_Object {
 public:
  Test_Building(const int32_t networkId, const bool building) : Server_Side_Object(networkId), building(building) {}
  bool Query_Interface(const int32_t interfaceId, void **part) override {
    if (building && interfaceId == SERVER_BUILDING_ID) {
      *part = this;
      return true;
    }
    return Server_Side_Object::Query_Interface(interfaceId, part);
  }

 private:
  const bool building;
};

}  // namespace

TEST_F(Tile_Search_Test, Blocked_Tiles_Holding_Another_Players_Building_Are_Noted) {
  Server_Side_Object own(10);
  Server_Side_Object other(11);
  Server_Side_Object walkerObject(50);
  walkerObject.Set_Controller(&own);
  struct Case {
    const char *name;
    Server_Side_Object *owner;
    bool building;
    bool noted;
  };
  const Case cases[] = {
      {"foreign building", &other, true, true},
      {"own building", &own, true, false},
      {"foreign object that is no building", &other, false, false},
      {"nothing on it", nullptr, false, false},
  };
  for (const Case &c : cases) {
    Draw({"S...G"});
    Landscape_Tile &goal = *landscape->Get_Tile(4, 0);
    goal.pathfindingState = Landscape_Tile::BLOCKED;
    Test_Building occupant(100, c.building);
    if (c.owner != nullptr) {
      occupant.Set_Controller(c.owner);
      goal.Add_Occupant(&occupant);
    }
    route.ownerIndex = Tile_Search::Owner_Index_Of(walkerObject);
    route.stopInRange = 1;
    route.approachDistance = 1;
    // The walled goal ends the search at the tile before it either way.
    EXPECT_EQ(Search(), Tile_Search::FOUND) << c.name;
    ASSERT_NE(route.foundNode, nullptr);
    EXPECT_EQ(route.foundNode->column, 3) << c.name;
    EXPECT_EQ(route.blockedTile, c.noted ? &goal : nullptr) << c.name;
    goal.Remove_Occupant(&occupant);
    occupant.Set_Controller(nullptr);
  }
  walkerObject.Set_Controller(nullptr);
}

TEST_F(Tile_Search_Test, Best_Tile_Carried_From_An_Earlier_Leg_Ends_A_Blocked_Leg_Where_It_Starts) {
  Draw({
      "S...###",
      "....#G#",
      "....###",
  });
  // The first leg ends on (3, 2), whose centre is its goal point: best h 0.
  const Vec3<float> junction = Drawn_Landscape::Centre(3, 2);
  route.legRegionId = 7;
  route.legGoal = junction;
  ASSERT_EQ(Search(), Tile_Search::FOUND);
  EXPECT_EQ(route.bestH, 0.0f);

  // The next leg cannot reach the walled goal: nothing it reaches is nearer
  // than the best tile carried over, which is its own start.
  route.legStart = {junction.x, junction.z};
  route.legGoal = Drawn_Landscape::Centre(5, 1);
  route.nodesMade = 0;
  route.nodesAtBest = 0;
  EXPECT_EQ(Search(), Tile_Search::FOUND);
  EXPECT_EQ(route.foundNode, nullptr);
  EXPECT_EQ(route.goalTile, landscape->Get_Tile(3, 2));
  EXPECT_FLOAT_EQ(route.legGoal.x, junction.x);
  EXPECT_FLOAT_EQ(route.legGoal.z, junction.z);
  // Not the final leg: the destination stays.
  EXPECT_FLOAT_EQ(route.destination.x, Drawn_Landscape::Centre(5, 1).x);
}

TEST_F(Tile_Search_Test, Start_In_A_Blocked_Region_Crosses_It_Untested) {
  // The start stands on a cliff no walker may climb: the search crosses the
  // cliff without tile tests until it stands on ground it may walk.
  struct Case {
    uint8_t blockedStart;
    int32_t result;
    Tiles path;
  };
  const Case cases[] = {
      {1, Tile_Search::FOUND, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {0, Tile_Search::NOT_FOUND, {}},
  };
  for (const Case &c : cases) {
    Draw({"^^^..:", "^^^..G"});
    const Vec3<float> start = Drawn_Landscape::Centre(0, 0);
    route.legStart = {start.x, start.z};
    route.blockedStart = c.blockedStart;
    walker.tested.clear();
    EXPECT_EQ(Search(), c.result);
    EXPECT_EQ(Found_Path(), c.path);
    EXPECT_EQ(route.blockedStart, 0);
    if (c.blockedStart != 0) {
      // Only nodes popped on walkable ground test their neighbours.
      EXPECT_FALSE(walker.tested.empty());
      for (const auto &[column, row] : walker.tested) {
        EXPECT_GE(column, 2);
      }
    }
  }
}

}  // namespace tile_search_test
