#include "orders/Tile_Search.h"

#include "gameset/Terrain_Blueprint.h"
#include "orders/Movable_Route.h"
#include "orders/Server_Movable.h"
#include "orders/Terrain_Region_Map.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tile_search_resume_test {

namespace {

// Walks everything.
class Any_Walker : public Server_Movable {
 public:
  bool Test_Tile_At_With_Info(const Landscape_Tile &, float &, int32_t &, int32_t, int32_t) override { return true; }
  bool Test_Tile_With_Info(const Landscape_Tile &, float &, int32_t &) override { return true; }
  bool Can_Traverse_Tile_At(const Landscape_Tile &, int32_t, int32_t) override { return true; }
  bool Can_Traverse_Tile(const Landscape_Tile &) override { return true; }
  bool Can_Traverse_Terrain(const Landscape_Tile &) override { return true; }
  float Get_Radius() override { return 1.0f; }
  float Get_Ideal_Turn_Radius() override { return 0.0f; }
  float Get_Minimum_Turn_Radius() override { return 0.0f; }
  bool Has_Ideal_Turn_Radius() override { return false; }
  void On_Path_Result(int32_t) override {}
};

}  // namespace

// A search that ran out of budget keeps its nodes in the region map's
// cells. Taken up again after the map was cleared or built over another
// landscape, it has no cells to go on with: it finds nothing, where it read
// past the cells before.
TEST(Tile_Search_Resume, A_Search_Whose_Region_Map_Went_Finds_Nothing) {
  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint rock{"Rock"};
  const Drawn_Terrains terrains{&grass, &grass, &rock, &grass, &grass};
  const std::vector<std::string> lines = {
      "........G",
      ".........",
      ".........",
      "S........",
  };
  for (const bool rebuiltElsewhere : {false, true}) {
    Drawn_Landscape landscape(lines, terrains);
    Terrain_Region_Map::Instance().Build(landscape);
    Any_Walker walker;
    Movable_Route route;
    const Vec3<float> start = Drawn_Landscape::Centre(landscape.startColumn, landscape.startRow);
    const Vec3<float> goal = Drawn_Landscape::Centre(landscape.goalColumn, landscape.goalRow);
    route.requester = &walker;
    route.legStart = {start.x, start.z};
    route.legGoal = goal;
    route.destination = goal;
    route.legRegionId = Movable_Route::FINAL_LEG;
    route.nodeLimit = 1000;
    int32_t work = 0;
    ASSERT_EQ(Tile_Search::Start(route, work, 2), Tile_Search::BUDGET_USED);

    Drawn_Landscape other({".S", "G."}, terrains);
    if (rebuiltElsewhere) {
      Terrain_Region_Map::Instance().Build(other);
    } else {
      Terrain_Region_Map::Instance().Clear();
    }
    Server_Landscape::Set_Current(&landscape);
    work = 0;
    EXPECT_EQ(Tile_Search::Continue(route, work, 60000), Tile_Search::NOT_FOUND) << rebuiltElsewhere;
    EXPECT_EQ(route.destinationCheck, 0);
    route.Reset();
    Terrain_Region_Map::Instance().Clear();
  }
  Server_Landscape::Set_Current(nullptr);
}

}  // namespace tile_search_resume_test
