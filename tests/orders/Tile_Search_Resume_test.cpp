#include "orders/Tile_Search.h"

#include "gameset/Terrain_Blueprint.h"
#include "orders/Movable_Route.h"
#include "orders/Server_Movable.h"
#include "orders/Terrain_Region_Map.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/orders/Tile_Walker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tile_search_resume_test {

namespace {

// Walks everything.
class Any_Walker : public Tile_Walker<Any_Walker> {
 public:
  void Asked(char, int32_t, int32_t) {}
  bool Walkable(const Landscape_Tile &) const { return true; }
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
    Aim_Final_Leg(route, landscape, walker);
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
