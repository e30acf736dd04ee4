/*
 * Checks footprints from their text to the tiles and points worked out when one is placed. The
 * fixture loads a Gatehouse with unusual lines and an Empty one that shows the defaults. Computing
 * methods leave their results in one shared placement state, which the tests read back, so the
 * order of calls within a test matters: the base tile is computed before the wall ends. That state
 * and the current landscape are cleared around each test. Positions are in world units, with five
 * to a tile.
 */
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "gameset/Ground_Height_Query.h"
#include "gameset/Terrain_Blueprint_List.h"
#include "terrain/Landscape.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace footprint_blueprint_test {

namespace {

constexpr float HALF_PI_F = 1.5707964f;
constexpr float PI_F = 3.1415927f;
constexpr float THREE_HALF_PI_F = 4.712389f;

// The Gatehouse mixes good lines with ones that must be passed over or fall back, such as an
// unknown corner word or an offset with one number. It names its terrain list as "buildable" to
// show that the lookup ignores case.
const char *const FOOTPRINTS = R"(VERSION 3.1
NAME "Footprints"

TERRAIN "Grass"
END_TERRAIN

TERRAIN_BLUEPRINT_LIST "Buildable"
	USE_TERRAIN_BLUEPRINT "Grass"
END_TERRAIN_BLUEPRINT_LIST

FOOTPRINT "Gatehouse"
	ORIGIN 2.5 0
	MAX_FOUNDATION_HEIGHT_DIFFERENTIAL 1.25
	WALL_ORIGIN_MAX BOTTOM_RIGHT 7 7
	WALL_ORIGIN_MIN TOP_LEFT -3 -3
	WALL_ORIGIN_DEFAULT MIDDLE 1 1
	WALL_ORIGIN_DEFAULT TOP_LEFT 9
	WALL_ORIGIN_DEFAULT bottom_right 1 1
	TILE_OFFSET 0 0
		USE_TERRAIN_BLUEPRINT_LIST "buildable"
		SET_PATHFINDING PASSABLE
		DEFORM_TERRAIN LEAVE_AS_IS
		SPAWN 1
		WALL_GAP 2
		COLOUR 3
	END_TILE_OFFSET
	TILE_OFFSET 2 1
		USE_TERRAIN_BLUEPRINT_LIST "Swamp"
		SET_PATHFINDING Passable
		DEFORM_TERRAIN SMOOTH
		SPAWN 0
	END_TILE_OFFSET
	TILE_OFFSET 5
	TILE_OFFSET -1 0
		SET_PATHFINDING BLOCKED_BY_CITY_PERIMETER
	END_TILE_OFFSET
END_FOOTPRINT

FOOTPRINT "Empty"
END_FOOTPRINT
)";

// Returns the shared state by reference, so assigning to it, as Reset_State does, clears it for
// the code under test too.
Footprint_Placement_State &State() { return Footprint_Placement_State::Get(); }

class Flat_Ground : public Ground_Height_Query {
 public:
  // The height encodes the point it was asked for: x 52.5 and z 27.5 give 27552.5. A test can thus
  // tell from the height where the ground was sampled.
  float Height_At(const float x, const float z) const override { return x + 1000.0f * z; }
};

class Footprint_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Footprints.gsf", FOOTPRINTS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Footprints.gsf"))) << Game_Set::Get_Load_Error();
    gatehouse = Footprint_Blueprint::Registry.Find_By_Name("gatehouse");
    empty = Footprint_Blueprint::Registry.Find_By_Name("Empty");
    ASSERT_TRUE(gatehouse != nullptr && empty != nullptr);
    Reset_State();
  }
  // The current landscape points at a member of this fixture, so it is unset before the fixture is
  // destroyed.
  void TearDown() override {
    Landscape::Set_Current(nullptr);
    Reset_State();
    Game_Set_Test::TearDown();
  }
  static void Reset_State() { State() = Footprint_Placement_State(); }
  void Use_Landscape(const uint32_t width, const uint32_t height, const uint32_t edge) {
    landscape.Set_Grid_Size(width, height, edge);
    Landscape::Set_Current(&landscape);
  }

  Footprint_Blueprint *gatehouse = nullptr;
  Footprint_Blueprint *empty = nullptr;
  Landscape landscape;
};

}  // namespace

TEST_F(Footprint_Test, BodyReadsTilesOriginAndWallOrigins) {
  EXPECT_STREQ(gatehouse->Get_Type_Name(), "Footprint");
  EXPECT_FLOAT_EQ(gatehouse->Get_Origin().x, 2.5f);
  EXPECT_FLOAT_EQ(gatehouse->Get_Origin().y, 0.0f);
  EXPECT_FLOAT_EQ(gatehouse->Get_Max_Foundation_Height_Differential(), 1.25f);

  // Unknown corner words, missing integers and lower-case corners set nothing.
  using Wall_Origin = Footprint_Blueprint::Wall_Origin;
  // The three pairs are the maximum, the default and the minimum. WALL_ORIGIN_MIN TOP_LEFT
  // replaced the third pair here, and WALL_ORIGIN_MAX BOTTOM_RIGHT the first pair on the next
  // line; the others keep their defaults.
  EXPECT_EQ(gatehouse->Get_Wall_Origin_Top_Left(), (Wall_Origin{{{-4, -4}, {-5, -5}, {-3, -3}}}));
  EXPECT_EQ(gatehouse->Get_Wall_Origin_Bottom_Right(), (Wall_Origin{{{7, 7}, {5, 5}, {6, 6}}}));

  const std::vector<Footprint_Tile> &tiles = gatehouse->Get_Tiles();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0].offset, (Tile_Coordinate{0, 0}));
  EXPECT_EQ(tiles[0].allowedTerrains, Terrain_Blueprint_List::Registry.Find_By_Name("Buildable"));
  EXPECT_NE(tiles[0].allowedTerrains, nullptr);
  EXPECT_EQ(tiles[0].pathfinding, Footprint_Tile::PASSABLE);
  EXPECT_EQ(tiles[0].deformation, Footprint_Tile::LEAVE_AS_IS);
  // COLOUR 3 stands in the same block and adds no flag.
  EXPECT_EQ(tiles[0].flags, uint32_t{Footprint_Tile::SPAWN_POINT | Footprint_Tile::WALL_GAP});

  // Unknown list, misspelt state (words are exact), unknown deformation.
  EXPECT_EQ(tiles[1].offset, (Tile_Coordinate{2, 1}));
  EXPECT_EQ(tiles[1].allowedTerrains, nullptr);
  EXPECT_EQ(tiles[1].pathfinding, Footprint_Tile::UNKNOWN_PATHFINDING);
  // The unknown word "SMOOTH" ends as FLATTEN, unlike an unknown pathfinding word, which has a
  // value of its own.
  EXPECT_EQ(tiles[1].deformation, Footprint_Tile::FLATTEN);
  EXPECT_EQ(tiles[1].flags, 0u);

  // "TILE_OFFSET 5" lacks its z and is passed over.
  EXPECT_EQ(tiles[2].offset, (Tile_Coordinate{-1, 0}));
  EXPECT_EQ(tiles[2].pathfinding, Footprint_Tile::BLOCKED_BY_CITY_PERIMETER);

  EXPECT_TRUE(empty->Get_Tiles().empty());
  // From here on Empty shows the values a footprint has when its body says nothing.
  EXPECT_FLOAT_EQ(empty->Get_Max_Foundation_Height_Differential(), 3.5f);
  EXPECT_EQ(empty->Get_Wall_Origin_Top_Left(), (Wall_Origin{{{-4, -4}, {-5, -5}, {-6, -6}}}));
  EXPECT_EQ(empty->Get_Wall_Origin_Bottom_Right(), (Wall_Origin{{{4, 4}, {5, 5}, {6, 6}}}));
}

TEST_F(Footprint_Test, MalformedBodiesFailTheLoad) {
  // Tile coordinates have 16 bits, from -32768 to 32767, so 40000 and -32769 are both out of
  // range.
  const std::vector<std::string> bodies = {
      // The same offset twice.
      "\tTILE_OFFSET 1 2\n\tEND_TILE_OFFSET\n\tTILE_OFFSET 1 2\n\tEND_TILE_OFFSET\n",
      // Offsets and wall origins that do not fit a tile coordinate.
      "\tTILE_OFFSET 40000 0\n\tEND_TILE_OFFSET\n",
      "\tTILE_OFFSET 0 -32769\n\tEND_TILE_OFFSET\n",
      "\tWALL_ORIGIN_MAX TOP_LEFT 0 99999\n",
      // The tile block never ends: it swallows END_FOOTPRINT and the file ends.
      "\tTILE_OFFSET 0 0\n",
  };
  for (const std::string &body : bodies) {
    // Bad.gsf keeps its name from round to round, and the loader may reuse a loaded set, so the
    // old one is dropped first.
    Game_Set::Unload();
    Write_Game_Set_File("Bad.gsf", "VERSION 3.1\nNAME \"Bad\"\nFOOTPRINT \"Broken\"\n" + body + "END_FOOTPRINT\n");
    EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("Bad.gsf"))) << body;
    // The message has to name the footprint at fault, not just report a failure.
    EXPECT_NE(Game_Set::Get_Load_Error().find("Broken"), std::string::npos) << Game_Set::Get_Load_Error();
  }
}

TEST(Footprint_Rotation, EveryFacingClass) {
  struct Case {
    float facing;
    Tile_Coordinate expected;
  };
  const Tile_Coordinate offset = {2, 1};
  // With (x, z) = (2, 1), a half turn gives (-x, -z), three quarters (z, -x) and one quarter (-z,
  // x). A facing counts when it is less than 0.5 rad from one of these: 0.49 still belongs to 0,
  // while 1.0 is about 0.57 from a quarter turn and so matches nothing. Facings are not wrapped,
  // so minus a quarter turn is not read as three quarters.
  const Case cases[] = {
      {0.0f, {2, 1}},
      {0.49f, {2, 1}},
      {-0.49f, {2, 1}},
      {PI_F, {-2, -1}},
      {PI_F + 0.4f, {-2, -1}},
      {THREE_HALF_PI_F, {1, -2}},
      {THREE_HALF_PI_F - 0.4f, {1, -2}},
      {HALF_PI_F, {-1, 2}},
      {HALF_PI_F + 0.3f, {-1, 2}},
      // Off every grid direction, or beyond 0.5 rad of it: unchanged.
      {1.0f, {2, 1}},
      {0.5f, {2, 1}},
      {-HALF_PI_F, {2, 1}},
      {2.0f * PI_F, {2, 1}},
      {std::numeric_limits<float>::quiet_NaN(), {2, 1}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Footprint_Blueprint::Rotate(offset, c.facing), c.expected) << c.facing;
  }
  // The most negative offset turned about stays at the far edge of the grid.
  const int16_t lowest = std::numeric_limits<int16_t>::min();
  const int16_t highest = std::numeric_limits<int16_t>::max();
  // Negating -32768 gives 32768, one more than 16 bits hold, so the result is held at 32767.
  EXPECT_EQ(Footprint_Blueprint::Rotate({lowest, lowest}, PI_F), (Tile_Coordinate{highest, highest}));
  EXPECT_EQ(Footprint_Blueprint::Rotate({lowest, 3}, THREE_HALF_PI_F), (Tile_Coordinate{3, highest}));
}

TEST_F(Footprint_Test, ComputedTilesAreTurnedAndMovedToTheBaseTile) {
  // 12.4 / 5 and 7.9 / 5 truncate to base tile (2, 1). The quarter turn makes offset (2, 1) into
  // (-1, 2), which lands on (1, 3).
  gatehouse->Compute_Tiles({12.4f, 30.0f, 7.9f}, HALF_PI_F);
  EXPECT_EQ(State().baseTile, (Tile_Coordinate{2, 1}));
  EXPECT_EQ(gatehouse->Get_Computed_Tiles(), (std::vector<Tile_Coordinate>{{2, 1}, {1, 3}, {2, 0}}));
  // Extents count tiles at both ends: x runs from 1 to 2, giving 2, and z from 0 to 3, giving 4.
  EXPECT_EQ(State().extentWidth, 2);
  EXPECT_EQ(State().extentDepth, 4);

  gatehouse->Compute_Tiles({12.4f, 0.0f, 7.9f}, 1.0f);
  // A facing of 1.0 matches no grid direction, so the offsets are added unturned. The new tiles
  // replace those of the previous call.
  EXPECT_EQ(gatehouse->Get_Computed_Tiles(), (std::vector<Tile_Coordinate>{{2, 1}, {4, 2}, {1, 1}}));
  EXPECT_EQ(State().extentWidth, 4);
  EXPECT_EQ(State().extentDepth, 2);

  // Base tiles truncate toward zero; positions off the grid stay at its edge.
  const struct {
    Vec3<float> position;
    Tile_Coordinate base;
  } bases[] = {
      {{-3.0f, 0.0f, -7.0f}, {0, -1}},
      {{1.0e9f, 0.0f, -1.0e9f}, {32767, -32768}},
      {{std::nanf(""), 0.0f, std::numeric_limits<float>::infinity()}, {0, 32767}},
  };
  for (const auto &b : bases) {
    // -3 / 5 is -0.6 and becomes 0, where rounding down would give -1. Not-a-number becomes 0, and
    // infinity goes to the edge.
    gatehouse->Compute_Tiles(b.position, 0.0f);
    EXPECT_EQ(State().baseTile, b.base);
  }
  // The last base tile was (0, 32767), so adding offset (2, 1) would pass the limit in z; the sum
  // is held at the edge as well.
  EXPECT_EQ(gatehouse->Get_Computed_Tiles()[1], (Tile_Coordinate{2, 32767}));

  gatehouse->Clear_Tiles();
  EXPECT_TRUE(gatehouse->Get_Computed_Tiles().empty());
  EXPECT_EQ(State().extentWidth, 0);
  empty->Compute_Tiles({50.0f, 0.0f, 50.0f}, 0.0f);
  EXPECT_TRUE(empty->Get_Computed_Tiles().empty());
  // The base tile is set even when the footprint has no tiles of its own.
  EXPECT_EQ(State().baseTile, (Tile_Coordinate{10, 10}));
}

// The Gatehouse origin (2.5, 0) is turned by the facing and then added. The facing of 1.0 moves
// the position as a quarter turn does, whereas Rotate leaves a tile unturned at that facing.
TEST_F(Footprint_Test, OriginOffsetMovesByFacingAndRemovingUndoesIt) {
  const struct {
    float facing;
    float x;
    float z;
  } cases[] = {{0.0f, 12.5f, 20.0f}, {PI_F, 7.5f, 20.0f}, {THREE_HALF_PI_F, 10.0f, 17.5f},
               {HALF_PI_F, 10.0f, 22.5f}, {1.0f, 10.0f, 22.5f}};
  for (const auto &c : cases) {
    Vec3<float> position = {10.0f, 4.0f, 20.0f};
    gatehouse->Add_Origin_Offset(position, c.facing);
    EXPECT_EQ(position, (Vec3<float>{c.x, 4.0f, c.z})) << c.facing;
    // Undoing needs the same facing as adding, since the facing picks the axis and the sign.
    gatehouse->Remove_Origin_Offset(position, c.facing);
    EXPECT_EQ(position, (Vec3<float>{10.0f, 4.0f, 20.0f})) << c.facing;
  }
  Vec3<float> position = {10.0f, 4.0f, 20.0f};
  empty->Add_Origin_Offset(position, PI_F);
  EXPECT_EQ(position, (Vec3<float>{10.0f, 4.0f, 20.0f}));
}

TEST_F(Footprint_Test, WallExtensionStaysWithinTheWallOrigins) {
  // The default origins allow no extension either way.
  EXPECT_EQ(empty->Adjust_Wall_Extension(1), 0);
  EXPECT_EQ(empty->Adjust_Wall_Extension(-1), 0);

  // MAX BOTTOM_RIGHT 7 7 allows up to 2; MIN TOP_LEFT -3 -3 down to -2.
  const struct {
    int32_t step;
    int32_t expected;
  } steps[] = {{1, 1}, {1, 2}, {1, 2}, {0, 0}, {-2, -2}, {-1, -2}, {std::numeric_limits<int32_t>::min(), -2}, {3, 1}};
  for (const auto &s : steps) {
    EXPECT_EQ(gatehouse->Adjust_Wall_Extension(s.step), s.expected) << s.step;
  }
}

TEST_F(Footprint_Test, WallEndTilesAreOrderedAndKeptOnThePlayableGrid) {
  // Without a landscape nothing clamps.
  empty->Compute_Tiles({50.0f, 0.0f, 50.0f}, 0.0f);
  // Around base tile (10, 10) the turned corners are (15, 5) and (5, 15). The ends are sorted on
  // each axis, so A gets the lower values and B the higher.
  empty->Compute_Wall_End_Tiles(HALF_PI_F);
  EXPECT_EQ(State().wallEndA, (Tile_Coordinate{5, 5}));
  EXPECT_EQ(State().wallEndB, (Tile_Coordinate{15, 15}));

  gatehouse->Adjust_Wall_Extension(2);
  gatehouse->Compute_Tiles({50.0f, 0.0f, 50.0f}, PI_F);
  gatehouse->Compute_Wall_End_Tiles(PI_F);
  // With an extension of 2 the ends lie three tiles from base tile (10, 10), not the five of the
  // default origins.
  EXPECT_EQ(State().wallEndA, (Tile_Coordinate{7, 7}));
  EXPECT_EQ(State().wallEndB, (Tile_Coordinate{13, 13}));
  gatehouse->Adjust_Wall_Extension(0);

  // 24 x 20 tiles with an edge of 2: playable x 0..19, z 0..15.
  Use_Landscape(24, 20, 2);
  // The first base tile is (1, 1), so the ends would be -4 and 6, and -4 is raised to 0. In the
  // last case both ends lie outside on the same side and fall on one tile.
  const struct {
    Vec3<float> position;
    Tile_Coordinate a;
    Tile_Coordinate b;
  } cases[] = {
      {{5.0f, 0.0f, 5.0f}, {0, 0}, {6, 6}},
      {{95.0f, 0.0f, 75.0f}, {14, 10}, {19, 15}},
      {{-500.0f, 0.0f, 900.0f}, {0, 15}, {0, 15}},
  };
  for (const auto &c : cases) {
    empty->Compute_Tiles(c.position, 0.0f);
    empty->Compute_Wall_End_Tiles(0.0f);
    EXPECT_EQ(State().wallEndA, c.a);
    EXPECT_EQ(State().wallEndB, c.b);
  }

  // A landscape all edge has no playable tile: both ends fall to 0.
  Use_Landscape(4, 4, 3);
  empty->Compute_Tiles({50.0f, 0.0f, 50.0f}, 0.0f);
  empty->Compute_Wall_End_Tiles(0.0f);
  EXPECT_EQ(State().wallEndA, (Tile_Coordinate{0, 0}));
  EXPECT_EQ(State().wallEndB, (Tile_Coordinate{0, 0}));
}

TEST_F(Footprint_Test, WallAnchorSitsOnTheTileCentreOfTheWallStart) {
  const Flat_Ground ground;
  // Base tile 10 has its centre at 10 * 5 + 2.5 = 52.5, and the wall starts five tiles away, on
  // tile 5 (27.5) or 15 (77.5). The facing chooses the axis and side.
  const struct {
    float facing;
    float x;
    float z;
  } cases[] = {{0.0f, 52.5f, 27.5f}, {PI_F, 52.5f, 77.5f}, {THREE_HALF_PI_F, 27.5f, 52.5f}, {1.0f, 77.5f, 52.5f}};
  for (const auto &c : cases) {
    // No Compute_Tiles call is needed first; this method works from the position itself.
    empty->Compute_Placement_Client({50.0f, 0.0f, 50.0f}, c.facing, &ground);
    EXPECT_EQ(State().wallAnchor, (Vec3<float>{c.x, c.x + 1000.0f * c.z, c.z})) << c.facing;
  }
  // Without a ground query the anchor's height is 0.
  empty->Compute_Placement_Client({50.0f, 0.0f, 50.0f}, 0.0f, nullptr);
  EXPECT_EQ(State().wallAnchor, (Vec3<float>{52.5f, 0.0f, 27.5f}));

  // The server moves the anchor by the building's origin before the height.
  empty->Compute_Placement_Server({50.0f, 0.0f, 50.0f}, 0.0f, gatehouse, ground);
  // The Gatehouse origin moves x from 52.5 to 55 first. Sampling the height before the move would
  // have given 27552.5 instead of 27555.
  EXPECT_EQ(State().wallAnchor, (Vec3<float>{55.0f, 55.0f + 27500.0f, 27.5f}));
  empty->Compute_Placement_Server({50.0f, 0.0f, 50.0f}, 0.0f, nullptr, ground);
  EXPECT_EQ(State().wallAnchor.x, 52.5f);
}

TEST_F(Footprint_Test, RegisteredTilesGainTheirNeighboursOnThePlayableGrid) {
  // Without a landscape no neighbour exists.
  Footprint_Blueprint::Register_Tiles({3, 3});
  EXPECT_EQ(State().registeredTilesAndNeighbours, (std::vector<Tile_Coordinate>{{3, 3}}));
  // Registrations pile up in the shared state, so the first one is cleared before the lists below
  // are compared.
  Reset_State();

  Use_Landscape(12, 12, 1);  // playable 0..9
  Footprint_Blueprint::Register_Tiles({0, 0});
  // (1, 0) is already listed as a neighbour of (0, 0), so it appears a second time as a registered
  // tile, while its neighbours already listed are not repeated.
  Footprint_Blueprint::Register_Tiles({1, 0});
  Footprint_Blueprint::Register_Tiles({9, 9});
  Footprint_Blueprint::Register_Tiles({-5, 40});
  // One step beyond these limits does not fit a tile coordinate; the tile must add itself and no
  // neighbour.
  Footprint_Blueprint::Register_Tiles({32767, -32768});
  EXPECT_EQ(State().registeredTiles,
            (std::vector<Tile_Coordinate>{{0, 0}, {1, 0}, {9, 9}, {-5, 40}, {32767, -32768}}));
  // Neighbours in order (0,1), (-1,1), (-1,0), (-1,-1), (0,-1), (1,-1),
  // (1,0), (1,1), each once; the registered tile itself is always added.
  EXPECT_EQ(State().registeredTilesAndNeighbours,
            (std::vector<Tile_Coordinate>{{0, 0}, {0, 1}, {1, 0}, {1, 1},  // around (0, 0)
                                          {1, 0}, {2, 0}, {2, 1},          // around (1, 0)
                                          {9, 9}, {8, 9}, {8, 8}, {9, 8},  // the far corner
                                          {-5, 40}, {32767, -32768}}));
}

}  // namespace footprint_blueprint_test
