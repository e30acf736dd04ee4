#include "gameset/Building_Blueprint.h"
#include "gameset/Game_Set.h"
#include "objects/Server_Building.h"
#include "objects/Server_Spatial.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"
#include "tests/terrain/Map_Fixture.h"

#include <array>

namespace server_building_ground_test {

namespace {

// A building on the Tiny map with a footprint that flattens two by two
// tiles.
class Building_Ground_Test : public Map_Fixture {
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
)");
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Ground.gsf")) << Game_Set::Get_Load_Error();
    ASSERT_TRUE(landscape.Load_Map("Maps\\Tiny\\Tiny.scn")) << landscape.Map_Error();
    Server_Landscape::Set_Current(&landscape);
  }
  void TearDown() override {
    Server_Landscape::Set_Current(nullptr);
    Game_Set::Unload();
    Terrain_Blueprint::Destroy_All();
    Map_Fixture::TearDown();
  }

  Server_Landscape landscape{2, nullptr};
};

// The flattened tiles take the building's height and what stands on them
// settles there; a tile the footprint leaves as it is keeps its ground and
// its occupant's height.
TEST_F(Building_Ground_Test, LayingTheFootprintLevelsItsGroundAndResettlesWhatStandsThere) {
  Server_Spatial onFlattened(5);
  Server_Spatial onKept(6);
  onFlattened.Set_Position(16.0f, 40.0f, 16.0f, false);
  onKept.Set_Position(21.0f, 40.0f, 21.0f, false);
  landscape.Get_Tile(3, 3)->Add_Occupant(&onFlattened);
  landscape.Get_Tile(4, 4)->Add_Occupant(&onKept);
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
  EXPECT_FLOAT_EQ(onKept.position.y, 40.0f) << "not on a flattened tile";
  landscape.Get_Tile(3, 3)->Remove_Occupant(&onFlattened);
  landscape.Get_Tile(4, 4)->Remove_Occupant(&onKept);
}

}  // namespace

}  // namespace server_building_ground_test
