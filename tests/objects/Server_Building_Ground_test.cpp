#include "gameset/Building_Blueprint.h"
#include "gameset/Game_Set.h"
#include "objects/Server_Building.h"
#include "clientserver/Server_Spatial.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"
#include "tests/gameset/Tiny_Map_Fixture.h"

#include <algorithm>
#include <array>

namespace server_building_ground_test {

namespace {

// A building on the Tiny map with a footprint that flattens two by two
// tiles.
class Building_Ground_Test : public Tiny_Map_Fixture {
 protected:
  void SetUp() override {
    Mount_Tiny_Map();
    Write("Quellvane Game Set/Ground.gsf", R"(VERSION 3.1
NAME "Ground"
FOOTPRINT "Two By Two"
	TILE_OFFSET 0 0
		DEFORM_TERRAIN FLATTEN
	END_TILE_OFFSET
	TILE_OFFSET 1 0
		DEFORM_TERRAIN FLATTEN
	END_TILE_OFFSET
	TILE_OFFSET 0 1
		DEFORM_TERRAIN FLATTEN
	END_TILE_OFFSET
	TILE_OFFSET 1 1
		DEFORM_TERRAIN LEAVE_AS_IS
	END_TILE_OFFSET
END_FOOTPRINT
BUILDING "Hut"
	USE_FOOTPRINT "Two By Two"
END_BUILDING
FOOTPRINT "Tower Ground"
	TILE_OFFSET 0 0
		SET_PATHFINDING BLOCKED
	END_TILE_OFFSET
END_FOOTPRINT
FOOTPRINT "Wall Run"
	TILE_OFFSET 0 0
		SET_PATHFINDING CANNOT_BE_CONSTRUCTED_UPON
	END_TILE_OFFSET
	TILE_OFFSET 1 0
		SET_PATHFINDING CANNOT_BE_CONSTRUCTED_UPON
		WALL_GAP 1
	END_TILE_OFFSET
END_FOOTPRINT
BUILDING "Tower"
	BUILDING_TYPE TOWER
	USE_FOOTPRINT "Tower Ground"
END_BUILDING
BUILDING "Wall"
	BUILDING_TYPE WALL
	USE_FOOTPRINT "Wall Run"
END_BUILDING
)");
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Ground.gsf")) << Game_Set::Get_Load_Error();
    ASSERT_TRUE(landscape.Load_Map("Maps\\Tiny\\Tiny.scn")) << landscape.Map_Error();
    Server_Landscape::Set_Current(&landscape);
  }
  void TearDown() override {
    Server_Landscape::Set_Current(nullptr);
    Game_Set::Unload();
    Terrain_Blueprint::Destroy_All();
    Tiny_Map_Fixture::TearDown();
  }

  Server_Landscape landscape{2, nullptr};
};

// The flattened tiles take the building's height and what stands on them
// settles there; so does what stands next to them, whose ground shares
// their corners, while a body further off keeps its height.
TEST_F(Building_Ground_Test, LayingTheFootprintLevelsItsGroundAndResettlesWhatStandsThere) {
  Server_Spatial onFlattened(5);
  Server_Spatial onKept(6);
  Server_Spatial further(8);
  onFlattened.Set_Position(16.0f, 40.0f, 16.0f, false);
  onKept.Set_Position(21.0f, 40.0f, 21.0f, false);
  further.Set_Position(31.0f, 40.0f, 31.0f, false);
  landscape.Get_Tile(3, 3)->Add_Occupant(&onFlattened);
  landscape.Get_Tile(4, 4)->Add_Occupant(&onKept);
  landscape.Get_Tile(6, 6)->Add_Occupant(&further);
  Server_Building hut(7, Building_Blueprint::Registry.Find_By_Name("Hut"));
  hut.Set_Position(17.5f, 0.0f, 17.5f, false);
  hut.Start();
  ASSERT_TRUE(hut.Footprint_Laid());
  std::array<Vec3<float>, 4> corners{};
  ASSERT_TRUE(landscape.Ground()->Tile_Corners(3, 4, corners));
  for (const Vec3<float> &corner : corners) {
    EXPECT_FLOAT_EQ(corner.y, hut.position.y);
  }
  EXPECT_FLOAT_EQ(onFlattened.position.y, hut.position.y);
  EXPECT_FLOAT_EQ(onKept.position.y, landscape.Ground()->Height_At(21.0f, 21.0f)) << "next to a flattened tile";
  EXPECT_NE(onKept.position.y, 40.0f);
  EXPECT_FLOAT_EQ(further.position.y, 40.0f) << "two tiles off";
  landscape.Get_Tile(3, 3)->Remove_Occupant(&onFlattened);
  landscape.Get_Tile(4, 4)->Remove_Occupant(&onKept);
  landscape.Get_Tile(6, 6)->Remove_Occupant(&further);
}

// As on the clients: a wall run laid over its own tower leaves the tower's
// tile as the tower set it, and a gap in the run is no tile the wall
// stands on, though it is closed to building.
TEST_F(Building_Ground_Test, AWallPassesOverItsOwnTowerAndDoesNotStandInItsGaps) {
  Server_Building tower(7, Building_Blueprint::Registry.Find_By_Name("Tower"));
  tower.Set_Position(17.5f, 0.0f, 17.5f, false);
  tower.Start();
  Server_Building wall(8, Building_Blueprint::Registry.Find_By_Name("Wall"));
  wall.Set_Position(17.5f, 0.0f, 17.5f, false);
  wall.Start();
  ASSERT_TRUE(wall.Footprint_Laid());
  const Network_Aware_Object *const self = &wall;
  const auto stands_on = [&](const int16_t x, const int16_t z) {
    const auto &occupants = landscape.Get_Tile(x, z)->Occupants();
    return std::find(occupants.begin(), occupants.end(), self) != occupants.end();
  };
  EXPECT_EQ(landscape.Get_Tile(3, 3)->pathfindingState, Landscape_Tile::BLOCKED);
  EXPECT_TRUE(stands_on(3, 3));
  EXPECT_EQ(landscape.Get_Tile(4, 3)->pathfindingState, Landscape_Tile::CANNOT_BE_CONSTRUCTED_UPON);
  EXPECT_FALSE(stands_on(4, 3));
}

}  // namespace

}  // namespace server_building_ground_test
