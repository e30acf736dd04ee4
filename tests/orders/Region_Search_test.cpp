/*
 * Tests the region search by planning across small maps drawn as text. Region_Planner draws a
 * landscape, builds the shared region map from it, fills in its mover's route and starts the
 * search; the tests then read the path, the destination and the flags the search left on that
 * route. The region map and the current landscape are global, so a map must be drawn before
 * planning, and the planner clears both when it goes. Rows count from the bottom line of a
 * drawing, so its top line has the highest row.
 */
#include "orders/Region_Search.h"

#include "gameset/Game_Set.h"
#include "gameset/Terrain_Blueprint.h"
#include "orders/Movable_Route.h"
#include "orders/Region_Search_Node.h"
#include "orders/Terrain_Region_Map.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/orders/Path_Test_Mover.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace region_search_test {

namespace {

// Plans from a drawing's S to a point with the region search alone.
class Region_Planner {
 public:
  explicit Region_Planner(const Drawn_Terrains &terrains) : terrains(terrains), mover(terrains.rock) {}
  // The route is reset first, since its nodes point at region records of the shared map. Both
  // globals then let go of the landscape before the members are destroyed.
  ~Region_Planner() {
    mover.route.Reset();
    Terrain_Region_Map::Instance().Clear();
    Server_Landscape::Set_Current(nullptr);
  }

  // Resets the route before the landscape is replaced and the map rebuilt, because the nodes of an
  // earlier search still point at the old region records.
  void Draw(const std::vector<std::string> &lines) {
    mover.route.Reset();
    landscape = std::make_unique<Drawn_Landscape>(lines, terrains);
    Terrain_Region_Map::Instance().Build(*landscape);
  }
  // Ground positions lie in x and z, so the y of the returned Vec2 holds the world z.
  static Vec2<float> Centre(const int32_t column, const int32_t row) {
    const Vec3<float> centre = Drawn_Landscape::Centre(column, row);
    return {centre.x, centre.z};
  }
  // Plans with a budget far above the few regions these maps hold, and drops the work count.
  int32_t Plan(const Vec2<float> &start, const Vec2<float> &destination, const uint8_t shore = 0) {
    int32_t work = 0;
    return Plan_With_Budget(start, destination, work, 60000, shore);
  }
  // Starts a search on a freshly reset route and counts into the caller's work. After BUDGET_USED
  // the route keeps what Region_Search::Continue needs to go on. The destination goes in twice: as
  // the 3D point the search may move, and as the 2D searchDestination.
  int32_t Plan_With_Budget(const Vec2<float> &start, const Vec2<float> &destination, int32_t &work,
                           const int32_t budget, const uint8_t shore = 0) {
    Movable_Route &route = mover.route;
    route.Reset();
    route.requester = &mover;
    route.startPoint = start;
    route.searchStart = start;
    route.destination = {destination.x, 0.0f, destination.y};
    route.searchDestination = destination;
    route.destinationCheck = 0;
    route.shore = shore;
    return Region_Search::Start(route, work, budget);
  }
  Vec2<float> Destination() const { return {mover.route.destination.x, mover.route.destination.z}; }
  const Tile_Region *Region_Of(const int32_t column, const int32_t row) const {
    const Vec2<float> centre = Centre(column, row);
    return Terrain_Region_Map::Instance().Region_Record_At(centre.x, centre.y);
  }
  // The regions of the path found, start first.
  std::vector<const Tile_Region *> Path() const {
    std::vector<const Tile_Region *> regions;
    // regionPath is the goal end and parents lead back to the start, so each region goes in at the
    // front. A null regionPath gives an empty list.
    for (const Region_Search_Node *node = mover.route.regionPath; node != nullptr; node = node->parent) {
      regions.insert(regions.begin(), node->region);
    }
    return regions;
  }

  // Members are destroyed in reverse order, so the mover goes before the landscape it was routed
  // over.
  Drawn_Terrains terrains;
  std::unique_ptr<Drawn_Landscape> landscape;
  Path_Test_Mover mover;
};

class Region_Search_Test : public ::testing::Test {
 protected:
  // The blueprints are declared before the planner, which holds pointers to them, so that they
  // outlive it.
  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint dirt{"Dirt"};
  Terrain_Blueprint rock{"Rock"};
  Terrain_Blueprint water{"Water"};
  Terrain_Blueprint shallow{"Shallow Water"};
  Region_Planner planner{{&grass, &dirt, &rock, &water, &shallow}};
  using P = Vec2<float>;
  static P Centre(const int32_t column, const int32_t row) { return Region_Planner::Centre(column, row); }
};

TEST_F(Region_Search_Test, WithinOneRegionThereIsNoRegionPathAndTheDestinationStays) {
  planner.Draw({"S..#", "...."});
  EXPECT_EQ(planner.Plan(Centre(0, 1), {17.0f, 3.0f}), Region_Search::FINISHED);
  EXPECT_EQ(planner.mover.route.regionPath, nullptr);
  EXPECT_EQ(planner.Destination(), (P{17.0f, 3.0f}));
}

TEST_F(Region_Search_Test, ThePathCrossesEachRegionOnceEnteringWhereTheWayIsShortest) {
  planner.Draw({
      "S..::...",
      "...::...",
      "...::...",
  });
  EXPECT_EQ(planner.Plan(Centre(0, 2), Centre(7, 0)), Region_Search::FINISHED);
  const std::vector<const Tile_Region *> path = planner.Path();
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[0], planner.Region_Of(0, 0));
  EXPECT_EQ(path[1], planner.Region_Of(3, 0));
  EXPECT_EQ(path[2], planner.Region_Of(7, 0));
  // regionPath is the goal's node, so its parent is the dirt. Measured in tiles, the way from (0,
  // 2) to (7, 0) through (3, 1) is about 3.16 + 4.12 = 7.29 long, against 7.47 through (3, 2) and
  // 7.61 through (3, 0).
  const Region_Search_Node &dirt = *planner.mover.route.regionPath->parent;
  EXPECT_EQ(P(dirt.entryX, dirt.entryZ), Centre(3, 1));
  EXPECT_EQ(planner.mover.route.regionPathFound, 1);
}

// Each region expanded counts one unit of the shared work: the walk from
// grass through dirt to grass expands two regions, so a budget of 1 sees
// it through and a budget of 0 stops after the first, to go on later.
TEST_F(Region_Search_Test, EachExpandedRegionCountsAgainstTheSharedBudget) {
  planner.Draw({
      "S..::...",
      "...::...",
  });
  struct Case {
    int32_t budget;
    int32_t result;
    int32_t work;
  };
  // The work may end one above the budget: 2 for a budget of 1, and 1 for a budget of 0. The
  // budget of 0 must come last, because the Continue below picks up the unfinished search that
  // this pass leaves on the route.
  for (const Case c : {Case{1, Region_Search::FINISHED, 2}, Case{0, Region_Search::BUDGET_USED, 1}}) {
    SCOPED_TRACE(c.budget);
    int32_t work = 0;
    EXPECT_EQ(planner.Plan_With_Budget(Centre(0, 1), Centre(7, 0), work, c.budget), c.result);
    EXPECT_EQ(work, c.work);
  }
  // The resumed run gets its own count, so units spent before the pause do not use up its budget.
  int32_t work = 0;
  EXPECT_EQ(Region_Search::Continue(planner.mover.route, work, 0), Region_Search::FINISHED);
  EXPECT_EQ(work, 0) << "the destination's region comes next and ends the search";
  EXPECT_EQ(planner.Path().size(), 3u);
}

// The cliff's border tiles lead to the grass beside them; the one nearest
// the start wins.
TEST_F(Region_Search_Test, ADestinationOnACliffMovesBesideItsBorderNearestTheStart) {
  planner.Draw({
      "........",
      "..^^^...",
      "..^^^...",
      "..^^^...",
      "........",
  });
  struct Case {
    P start;
    P moved;
  };
  // From (0, 2) the nearest border tile of the cliff is (2, 2), with the grass tile (1, 2) beside
  // it; from (7, 2) they are (4, 2) and (5, 2).
  for (const Case &entry : {Case{Centre(0, 2), Centre(1, 2)}, Case{Centre(7, 2), Centre(5, 2)}}) {
    SCOPED_TRACE(entry.start.x);
    EXPECT_EQ(planner.Plan(entry.start, Centre(3, 2)), Region_Search::FINISHED);
    EXPECT_EQ(planner.Destination(), entry.moved);
    // The grass all round the cliff is one region, so both cases end in the region they start in.
    EXPECT_EQ(planner.mover.route.destinationRegion, planner.Region_Of(0, 0));
    EXPECT_EQ(planner.mover.route.destinationCheck, 0);
  }
}

// The search reports FINISHED here too, and a null regionPath alone does not tell this case from a
// start and destination in one region. blockedStart marks it.
TEST_F(Region_Search_Test, AStartOnACliffLeavesTheWayToTheTileSearch) {
  planner.Draw({"..^^", "..^^"});
  EXPECT_EQ(planner.Plan(Centre(3, 0), Centre(0, 1)), Region_Search::FINISHED);
  EXPECT_EQ(planner.mover.route.regionPath, nullptr);
  EXPECT_EQ(planner.mover.route.blockedStart, 1);
  EXPECT_EQ(planner.Destination(), Centre(0, 1));
}

// The island inside the rock cannot be reached; the dirt came closest, so
// the search falls back to it once and ends beside the rock.
TEST_F(Region_Search_Test, AnUnreachableDestinationFallsBackOnceToTheRegionThatCameClosest) {
  planner.Draw({
      "S...::###",
      "....::#.#",
      "....::###",
  });
  // FINISHED does not mean that the goal can be reached. Rock rings (7, 1), so the destination
  // moves to (5, 1), the dirt tile in the goal's row that touches the rock, and the path ends in
  // the dirt.
  EXPECT_EQ(planner.Plan(Centre(0, 2), Centre(7, 1)), Region_Search::FINISHED);
  EXPECT_EQ(planner.Destination(), Centre(5, 1));
  const std::vector<const Tile_Region *> path = planner.Path();
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[1], planner.Region_Of(4, 0));
  EXPECT_EQ(planner.mover.route.destinationCheck, 0);
}

// The dirt strip round the top is far from the goal, so the way along the
// bottom (grass, dirt, grass, dirt, then the long grass region by the wall
// and its dirt pocket) is expanded first. When the strip is expanded at
// last it reaches the long grass region in two steps instead of four, and
// the pocket behind it in three instead of five.
TEST_F(Region_Search_Test, ACheaperWayToAnExpandedRegionLowersEveryRegionReachedThroughIt) {
  planner.Draw({
      ":::::::::::::...",
      ":##########.#...",
      ":##########.#...",
      ":##########.#...",
      ":##########.#...",
      ":##########.#...",
      ":##########.#...",
      ":##########.#...",
      ":##########.#...",
      ":##########.#...",
      ":########:#.#...",
      ":...S:.:....#G..",
  });
  // The goal's grass fills columns 13 to 15 and joins the rest of the map only through the dirt
  // along the top, so the path found is grass, strip, grass.
  EXPECT_EQ(planner.Plan(Centre(4, 0), Centre(13, 0)), Region_Search::FINISHED);
  const Movable_Route &route = planner.mover.route;
  const std::vector<const Tile_Region *> path = planner.Path();
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[1], planner.Region_Of(0, 0));
  // Here g grows by one for each region entered: start 0, strip 1, long grass 2, pocket 3. Both
  // nodes are looked up by region record among the closed ones.
  const Region_Search_Node &wall = *route.regionClosed.at(planner.Region_Of(11, 5));
  EXPECT_EQ(wall.g, 2.0f);
  EXPECT_EQ(wall.parent->region, planner.Region_Of(0, 0));
  const Region_Search_Node &pocket = *route.regionClosed.at(planner.Region_Of(9, 1));
  EXPECT_EQ(pocket.g, 3.0f);
  // The key f has to come down together with g, or it would still rest on the old five steps.
  EXPECT_EQ(pocket.f, 3.0f + pocket.h);
  EXPECT_EQ(pocket.parent, &wall);
}

TEST_F(Region_Search_Test, EqualKeysPopAsTheHeapSiftsNotAsTheyCame) {
  Region_Search_Node nodes[4];
  const float keys[4] = {1.0f, 2.0f, 2.0f, 3.0f};
  std::vector<Region_Search_Node *> heap;
  for (int32_t index = 0; index < 4; ++index) {
    nodes[index].f = keys[index];
    Region_Search::Push_Open(heap, &nodes[index]);
  }
  std::vector<Region_Search_Node *> order;
  while (!heap.empty()) {
    order.push_back(Region_Search::Pop_Open(heap));
  }
  // The order fits a binary heap in an array where ties go to the right child. Ascending keys stay
  // where they are pushed; popping node 0 puts node 3 at the root, and of the equal children 1 and
  // 2 the right one, node 2, moves up. Node 1 follows, then node 3.
  EXPECT_EQ(order, (std::vector<Region_Search_Node *>{&nodes[0], &nodes[2], &nodes[1], &nodes[3]}));
}

// "Archer" wades, so a lake's shore is any water tile beside grass.
class Region_Search_Shore_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Shore.gsf", "VERSION 3.1\nTERRAIN \"Grass\"\nEND_TERRAIN\nTERRAIN \"Rock\"\nEND_TERRAIN\n"
                                     "TERRAIN \"Water\"\nEND_TERRAIN\nCHARACTER \"Archer\"\n\tCAN_TRAVERSE \"Grass\"\n"
                                     "END_CHARACTER\n");
    // A failed load leaves SetUp with the planner still null. GoogleTest then skips the test body
    // but still runs TearDown, where resetting a null pointer does nothing.
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Shore.gsf"))) << Game_Set::Get_Load_Error();
    Drawn_Terrains terrains;
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    // No rock is drawn in this fixture's map, but the planner builds its mover from this
    // blueprint.
    terrains.rock = Terrain_Blueprint::Registry.Find_By_Name("Rock");
    terrains.water = Terrain_Blueprint::Registry.Find_By_Name("Water");
    planner = std::make_unique<Region_Planner>(terrains);
  }
  void TearDown() override {
    // The planner holds blueprints from the registry, so it goes before the base fixture is torn
    // down.
    planner.reset();
    Game_Set_Test::TearDown();
  }

  std::unique_ptr<Region_Planner> planner;
};

TEST_F(Region_Search_Shore_Test, TheShoreFlagMovesTheDestinationToTheNearestShoreOnlyWhenItIsNearer) {
  planner->Draw({
      "S.....",
      "......",
      "..~~..",
      "..~~..",
      "......",
  });
  struct Case {
    Vec2<float> destination;
    Vec2<float> moved;
  };
  // Distances in tiles from the start (0, 4): the goal (5, 0) is 6.4 away and the shore tile (3,
  // 1) only 4.2, so the destination moves there. The goal (1, 4) is 1 away, while the closest lake
  // tile (2, 2) is 2.8 away, so it stays.
  const Case cases[] = {
      {Region_Planner::Centre(5, 0), Region_Planner::Centre(3, 1)},
      {Region_Planner::Centre(1, 4), Region_Planner::Centre(1, 4)},
  };
  for (const Case &entry : cases) {
    SCOPED_TRACE(entry.destination.x);
    planner->Plan(Region_Planner::Centre(0, 4), entry.destination, 1);
    EXPECT_EQ(planner->Destination(), entry.moved);
  }
  // This reads what the last case left, a destination still on grass, so the order of the cases
  // matters. Planning to (5, 0) again moves the destination, and its region becomes the lake's.
  EXPECT_EQ(planner->mover.route.destinationRegion, planner->Region_Of(0, 4));
  planner->Plan(Region_Planner::Centre(0, 4), Region_Planner::Centre(5, 0), 1);
  EXPECT_EQ(planner->mover.route.destinationRegion, planner->Region_Of(2, 1));
}

}  // namespace

}  // namespace region_search_test
