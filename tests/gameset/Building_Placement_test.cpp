/*
 * Checks where a footprint lets a building stand: occupants, terrain, height span, neighbours,
 * city borders and the edge of the grid. A fake world installed as the placement services supplies
 * occupants, heights and cities from maps and records decals and preview calls. The fixture loads
 * one game set and puts a client and a server landscape of equal size in place. Most rules are run
 * through a helper that asks both sides and expects one verdict; tests that look at decals or at a
 * difference between the sides call the footprint directly. A candidate has to be chosen before a
 * check, since its race and facing take part in the rules.
 */
#include "gameset/Building_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Placement_Check_Services.h"
#include "gameset/Terrain_Blueprint.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"
#include "tests/terrain/Test_Server_Landscape.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace building_placement_test {

namespace {

// A quarter turn in radians: it lays the "Row" footprint along z instead of x and sets a wall at
// right angles to the candidate.
constexpr float HALF_PI_F = 1.5707964f;
// The one city manager the fake knows. With another id it hands out an empty candidate and accepts
// nothing, so a check that passes on the wrong id gives itself away.
constexpr int32_t CITY_MANAGER = 7;

// The footprints differ in one respect each: "Open" is passable, "Blocked" has no settings, "Gap"
// is a wall gap, "Row" limits terrain and height, and "Square" is two tiles wide and deep. The
// amount of "Race Type" tells own buildings (1) from foreign ones (2).
const char *const PLACEMENT = R"(VERSION 3.1
NAME "Placement"
DECLARE_ITEM "Race Type"
TERRAIN "Grass"
END_TERRAIN
TERRAIN "Swamp"
END_TERRAIN
TERRAIN_BLUEPRINT_LIST "Dry"
	USE_TERRAIN_BLUEPRINT "Grass"
END_TERRAIN_BLUEPRINT_LIST
FOOTPRINT "Open"
	TILE_OFFSET 0 0
		SET_PATHFINDING PASSABLE
	END_TILE_OFFSET
END_FOOTPRINT
FOOTPRINT "Blocked"
	TILE_OFFSET 0 0
	END_TILE_OFFSET
END_FOOTPRINT
FOOTPRINT "Gap"
	TILE_OFFSET 0 0
		WALL_GAP 1
	END_TILE_OFFSET
END_FOOTPRINT
FOOTPRINT "Row"
	MAX_FOUNDATION_HEIGHT_DIFFERENTIAL 3
	TILE_OFFSET 0 0
		USE_TERRAIN_BLUEPRINT_LIST "Dry"
	END_TILE_OFFSET
	TILE_OFFSET 1 0
		USE_TERRAIN_BLUEPRINT_LIST "Dry"
	END_TILE_OFFSET
	TILE_OFFSET 2 0
		USE_TERRAIN_BLUEPRINT_LIST "Dry"
	END_TILE_OFFSET
END_FOOTPRINT
FOOTPRINT "Square"
	TILE_OFFSET 0 0
	END_TILE_OFFSET
	TILE_OFFSET 1 0
	END_TILE_OFFSET
	TILE_OFFSET 0 1
	END_TILE_OFFSET
	TILE_OFFSET 1 1
	END_TILE_OFFSET
END_FOOTPRINT
BUILDING "Hall"
	BUILDING_TYPE CIVIC
	STARTS_WITH_ITEM "Race Type" 1
END_BUILDING
BUILDING "Farm"
	BUILDING_TYPE RURAL
	STARTS_WITH_ITEM "Race Type" 1
END_BUILDING
BUILDING "Wall"
	BUILDING_TYPE WALL
	STARTS_WITH_ITEM "Race Type" 1
END_BUILDING
BUILDING "Foreign Wall"
	BUILDING_TYPE WALL
	STARTS_WITH_ITEM "Race Type" 2
END_BUILDING
BUILDING "Crossroads"
	BUILDING_TYPE WALL_CROSSROADS
	STARTS_WITH_ITEM "Race Type" 1
END_BUILDING
BUILDING "Corner In"
	BUILDING_TYPE WALL_CORNER_IN
	STARTS_WITH_ITEM "Race Type" 1
END_BUILDING
BUILDING "Gatehouse"
	BUILDING_TYPE GATEHOUSE
	STARTS_WITH_ITEM "Race Type" 1
END_BUILDING
BUILDING "Tower"
	BUILDING_TYPE TOWER
	STARTS_WITH_ITEM "Race Type" 1
END_BUILDING
BUILDING "Foreign Tower"
	BUILDING_TYPE TOWER
	STARTS_WITH_ITEM "Race Type" 2
END_BUILDING
)";

using Tile_Key = std::pair<int32_t, int32_t>;

// Stands in for the landscape's occupants and heights, the city managers and
// the interface's decal list.
class Fake_Placement_World : public Placement_Check_Services {
 public:
  // Installing happens in the constructor, so a test has working services as soon as its fixture
  // exists.
  Fake_Placement_World() { Install(this); }
  ~Fake_Placement_World() override { Install(nullptr); }
  // A copy would uninstall the services in its destructor while the original was still in use.
  Fake_Placement_World(const Fake_Placement_World &) = delete;
  Fake_Placement_World &operator=(const Fake_Placement_World &) = delete;

  // The side is ignored: client and server see the same occupants, so a differing verdict must
  // come from the footprint's own code. A tile without an entry is empty.
  std::vector<Placement_Occupant> Get_Occupants(Side, const Tile_Coordinate tile) override {
    const auto found = occupants.find({tile.x, tile.z});
    return found != occupants.end() ? found->second : std::vector<Placement_Occupant>();
  }
  // The pair holds the highest point first and the lowest second; a tile without an entry is flat
  // at 0. Both outputs are overwritten, not widened, so joining the ranges of several tiles is
  // left to the caller.
  void Get_Tile_Height_Range(Side, const Tile_Coordinate tile, float &highest, float &lowest) override {
    const auto found = heights.find({tile.x, tile.z});
    highest = found != heights.end() ? found->second.first : 0.0f;
    lowest = found != heights.end() ? found->second.second : 0.0f;
  }
  Placement_Candidate Get_Client_Candidate() override { return candidate; }
  Placement_Candidate Get_Server_Candidate(const int32_t cityManager) override {
    return cityManager == CITY_MANAGER ? candidate : Placement_Candidate();
  }
  bool Client_Accepts(const int32_t object) override { return accepted.count(object) != 0; }
  bool Server_Accepts(const int32_t cityManager, const int32_t object) override {
    return cityManager == CITY_MANAGER && accepted.count(object) != 0;
  }
  // This question carries no city manager, so unlike the one above it cannot depend on the id.
  bool Server_Owner_Accepts(const int32_t object) override { return accepted.count(object) != 0; }
  bool Client_Tile_In_Players_City(const Tile_Coordinate tile) override { return ownCity.count({tile.x, tile.z}) != 0; }
  // The player's own tiles count as city too, so a test lists them once, in ownCity.
  bool Client_Tile_In_Any_City(const Tile_Coordinate tile) override {
    return ownCity.count({tile.x, tile.z}) != 0 || otherCity.count({tile.x, tile.z}) != 0;
  }
  // The server questions reuse the client's answers and ignore the city manager, which keeps both
  // sides on the same map of cities.
  bool Server_Tile_In_Players_City(int32_t, const Tile_Coordinate tile) override {
    return Client_Tile_In_Players_City(tile);
  }
  bool Server_Tile_In_Any_City(int32_t, const Tile_Coordinate tile) override { return Client_Tile_In_Any_City(tile); }
  void Client_End_Placement_Preview() override { previewsEnded++; }
  void Add_Placement_Decal(const Tile_Coordinate tile, const Colour &colour) override {
    decals.push_back({tile, colour});
  }
  // Just notes the request and leaves the stored decals alone, so a test can tell a tile that was
  // added in red from a preview turned red as a whole.
  void Make_Placement_Decals_Red() override { allRed = true; }

  struct Decal {
    Tile_Coordinate tile;
    Colour colour;
  };
  // Keyed by playable x and z, as are the other tile maps, so tile (0, 0) is the first one inside
  // the border.
  std::map<Tile_Key, std::vector<Placement_Occupant>> occupants;
  std::map<Tile_Key, std::pair<float, float>> heights;
  Placement_Candidate candidate;
  // Network ids of the objects whose replacement or neighbourhood is agreed to; one set serves the
  // client, the server and the owner question.
  std::set<int32_t> accepted;
  std::set<Tile_Key> ownCity;
  std::set<Tile_Key> otherCity;
  std::vector<Decal> decals;
  bool allRed = false;
  int32_t previewsEnded = 0;
};

// What stands on a tile in a table row: a building by name, a character, or
// a prop that may or may not be built over.
struct Standing_Object {
  // The members are in the order the tables rely on: {"Wall"} is a wall facing 0, and {"Wall",
  // HALF_PI_F} the same wall turned a quarter.
  const char *building = nullptr;
  float facing = 0.0f;
  bool character = false;
  bool canBeBuiltUpon = false;
  // Stays 0 unless a row needs to single the object out, so accepting id 0 accepts each object
  // that was given no id.
  int32_t networkId = 0;
};

const Standing_Object CHARACTER = {nullptr, 0.0f, true, false, 0};
const Standing_Object TREE = {nullptr, 0.0f, false, true, 0};
const Standing_Object ROCK = {nullptr, 0.0f, false, false, 0};

// The playable grid is 6 x 6 tiles inside an edge of 1.
class Building_Placement_Test : public Game_Set_Test {
 protected:
  // The set is loaded before the terrains are looked up, and the terrains are needed before the
  // tiles can be filled.
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Placement.gsf", PLACEMENT);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Placement.gsf"))) << Game_Set::Get_Load_Error();
    grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    swamp = Terrain_Blueprint::Registry.Find_By_Name("Swamp");
    ASSERT_TRUE(grass != nullptr && swamp != nullptr);
    // Eight tiles less an edge of 1 on both sides leave the 6 that the client and server grids are
    // built with.
    landscape.Set_Grid_Size(8, 8, 1);
    Landscape::Set_Current(&landscape);
    Client_Landscape::Set_Current(&client);
    Server_Landscape::Set_Current(&server);
    for (int32_t row = 0; row < 6; ++row) {
      for (int32_t column = 0; column < 6; ++column) {
        // "Row" accepts just the terrains in "Dry", which is Grass alone, so a tile left without
        // terrain would make its tests fail for the wrong reason.
        client.Get_Tile(column, row)->groundTerrain = grass;
        server.Get_Tile(column, row)->groundTerrain = grass;
      }
    }
  }
  void TearDown() override {
    // The current pointers refer to members of this fixture, so they are cleared before those
    // members are destroyed.
    Server_Landscape::Set_Current(nullptr);
    Client_Landscape::Set_Current(nullptr);
    Landscape::Set_Current(nullptr);
    Game_Set_Test::TearDown();
  }

  static Footprint_Blueprint *Footprint(const char *name) { return Footprint_Blueprint::Registry.Find_By_Name(name); }
  static const Building_Blueprint *Building(const char *name) {
    return Building_Blueprint::Registry.Find_By_Name(name);
  }
  // The centre of a playable tile in world units.
  static Vec3<float> At(const int32_t x, const int32_t z) { return {x * 5.0f + 2.5f, 0.0f, z * 5.0f + 2.5f}; }

  // Objects are appended to what already stands on the tile, in the given order; a loop over cases
  // therefore clears the occupants first.
  void Place(const int32_t x, const int32_t z, const std::vector<Standing_Object> &objects) {
    for (const Standing_Object &object : objects) {
      Placement_Occupant occupant;
      occupant.networkId = object.networkId;
      occupant.isCharacter = object.character;
      occupant.building = object.building != nullptr ? Building(object.building) : nullptr;
      occupant.facing = object.facing;
      occupant.canBeBuiltUpon = object.canBeBuiltUpon;
      world.occupants[{x, z}].push_back(occupant);
    }
  }
  // Each side reads the state from its own grid, so setting one of them would make the two
  // verdicts drift apart.
  void Set_Pathfinding_State(const int32_t x, const int32_t z, const int32_t state) {
    client.Get_Tile(x, z)->pathfindingState = state;
    server.Get_Tile(x, z)->pathfindingState = state;
  }
  // A null override leaves the ground terrain in force. Both grids get the same pair, for the
  // client and the server check alike.
  void Set_Terrains(const int32_t x, const int32_t z, Terrain_Blueprint *ground, Terrain_Blueprint *over) {
    for (Landscape_Tile_Grid *grid :
         {static_cast<Landscape_Tile_Grid *>(&client), static_cast<Landscape_Tile_Grid *>(&server)}) {
      grid->Get_Tile(x, z)->groundTerrain = ground;
      grid->Get_Tile(x, z)->overrideTerrain = over;
    }
  }
  // The facing set here does double duty: it is compared with the facing of walls on the tile, and
  // Check turns the footprint by it.
  void Candidate(const char *building, const float facing = 0.0f) { world.candidate = {Building(building), facing}; }

  // Runs the client and the server check, which must agree.
  bool Check(const char *footprint, const Vec3<float> &position, const int32_t type, std::wstring &message) {
    // Emptied first, so that a reason found afterwards belongs to this run and not to the case
    // before it.
    message.clear();
    // The client's check is the one that takes a message and lays decals; the server's returns a
    // bare verdict. A test that counts decals after Check therefore sees those of one pass.
    const bool onClient =
        Footprint(footprint)->Check_Building_Placement(position, world.candidate.facing, &message, type);
    const bool onServer = Footprint(footprint)->Check_Tiles(position, world.candidate.facing, type, CITY_MANAGER);
    EXPECT_EQ(onClient, onServer) << footprint;
    return onClient;
  }
  // Looks for the key anywhere in the message, so text around it does no harm. Widening it
  // character by character is enough because the keys are plain ASCII.
  static bool Says(const std::wstring &message, const std::string &key) {
    return message.find(std::wstring(key.begin(), key.end())) != std::wstring::npos;
  }

  // Declared first, so it is built before the landscapes and destroyed after them.
  Fake_Placement_World world;
  Landscape landscape;
  Client_Landscape client{6, 6};
  Test_Server_Landscape server{6, 6};
  Terrain_Blueprint *grass = nullptr;
  Terrain_Blueprint *swamp = nullptr;
};

using Type = Building_Blueprint::Building_Type;

TEST_F(Building_Placement_Test, TileRulesByBuildingType) {
  struct Case {
    const char *label;
    // Passed to the check separately from the candidate: the corner tower rows use the plain
    // "Tower" building and let this type alone choose the rule.
    int32_t type;
    const char *candidate;
    const char *footprint;
    // The pathfinding state of the tile under test. It decides some rows by itself: a Hall over a
    // Wall passes with state 0 and is refused with state 4.
    int32_t tileState;
    std::vector<Standing_Object> here;
    // Stands on (2, 3), one step up in z from the tested tile (2, 2).
    std::vector<Standing_Object> north;
    // Puts id 0 in the accepted set, which is the id of the wall in the one row that uses it.
    bool accepted;
    const char *key;  // null: the tile passes
  };
  const char *const CANNOT = "BUILDING_PLACEMENT_CANNOT_BUILD_HERE";
  // Neighbouring rows mostly differ in a single column, which is then what decides the outcome.
  // {TREE, ROCK} is refused although the tree alone passes, so the whole occupant list counts and
  // not just its first entry. A lone tree shows the difference between gatehouse and tower: the
  // gatehouse may stand in the open, the tower needs a wall beneath it.
  const std::vector<Case> cases = {
      {"empty tile", Type::RURAL, "Farm", "Blocked", 4, {}, {}, false, nullptr},
      {"type beyond the last", 14, "Farm", "Blocked", 4, {}, {}, false, CANNOT},
      {"negative type", -1, "Farm", "Blocked", 4, {}, {}, false, CANNOT},
      {"character on a blocked record", Type::RURAL, "Farm", "Blocked", 4, {CHARACTER}, {}, false, CANNOT},
      {"character on a passable record", Type::RURAL, "Farm", "Open", 4, {CHARACTER}, {}, false, nullptr},
      {"tree that can be built upon", Type::RURAL, "Farm", "Blocked", 4, {TREE}, {}, false, nullptr},
      {"rock", Type::RURAL, "Farm", "Blocked", 4, {TREE, ROCK}, {}, false, CANNOT},
      {"rock under a wall gap", Type::RURAL, "Farm", "Gap", 4, {ROCK}, {}, false, nullptr},
      {"civic over a gatehouse", Type::CIVIC, "Hall", "Blocked", 4, {{"Gatehouse"}}, {}, false, nullptr},
      {"rural over a gatehouse", Type::RURAL, "Farm", "Blocked", 4, {{"Gatehouse"}}, {}, false, CANNOT},
      {"civic against a wall", Type::CIVIC, "Hall", "Blocked", 0, {{"Wall"}}, {}, false, nullptr},
      {"civic on a perimeter wall", Type::CIVIC_CENTER, "Hall", "Blocked", 2, {ROCK, {"Wall"}}, {}, false, nullptr},
      {"civic gap refused", Type::CIVIC, "Hall", "Gap", 0, {{"Wall"}}, {}, false, "BUILDING_PLACEMENT_WALL_GAP"},
      {"civic gap accepted", Type::CIVIC, "Hall", "Gap", 0, {{"Wall"}}, {}, true, nullptr},
      {"civic over a wall on open ground", Type::CIVIC, "Hall", "Blocked", 4, {{"Wall"}}, {}, false, CANNOT},
      {"gatehouse on its wall", Type::GATEHOUSE, "Gatehouse", "Blocked", 4, {TREE, {"Wall"}}, {}, false, nullptr},
      {"gatehouse across the wall",
       Type::GATEHOUSE,
       "Gatehouse",
       "Blocked",
       4,
       {{"Wall", HALF_PI_F}},
       {},
       false,
       CANNOT},
      {"gatehouse on a foreign wall",
       Type::GATEHOUSE,
       "Gatehouse",
       "Blocked",
       4,
       {{"Foreign Wall"}},
       {},
       false,
       CANNOT},
      {"gatehouse in the open", Type::GATEHOUSE, "Gatehouse", "Blocked", 4, {TREE}, {}, false, nullptr},
      {"tower on empty ground", Type::TOWER, "Tower", "Blocked", 4, {}, {}, false, CANNOT},
      {"tower on a tree", Type::TOWER, "Tower", "Blocked", 4, {TREE}, {}, false, CANNOT},
      {"tower on its wall", Type::TOWER, "Tower", "Blocked", 4, {TREE, {"Wall"}}, {}, false, nullptr},
      {"tower on a crossroads", Type::TOWER, "Tower", "Blocked", 4, {{"Crossroads"}}, {}, false, nullptr},
      {"tower across the wall", Type::TOWER, "Tower", "Blocked", 4, {{"Wall", HALF_PI_F}}, {}, false, CANNOT},
      {"tower on a foreign wall", Type::TOWER, "Tower", "Blocked", 4, {{"Foreign Wall"}}, {}, false, CANNOT},
      {"tower beside a tower",
       Type::TOWER,
       "Tower",
       "Blocked",
       4,
       {{"Wall"}},
       {{"Tower"}},
       false,
       "BUILDING_PLACEMENT_TOWERS_CANNOT_BE_NEXT_TO_EACH_OTHER"},
      {"tower beside a foreign tower",
       Type::TOWER,
       "Tower",
       "Blocked",
       4,
       {{"Wall"}},
       {{"Foreign Tower"}},
       false,
       nullptr},
      {"corner tower on its corner", Type::TOWER_CORNER_IN, "Tower", "Blocked", 4, {{"Corner In"}}, {}, false, nullptr},
      {"outer corner tower on an inner corner",
       Type::TOWER_CORNER_OUT,
       "Tower",
       "Blocked",
       4,
       {{"Corner In"}},
       {},
       false,
       CANNOT},
  };
  for (const Case &row : cases) {
    world.occupants.clear();
    world.accepted.clear();
    // Written for every row, because the grids outlive the row and would keep the state of the
    // last one.
    Set_Pathfinding_State(2, 2, row.tileState);
    Place(2, 2, row.here);
    Place(2, 3, row.north);
    if (row.accepted) {
      world.accepted.insert(0);
    }
    Candidate(row.candidate);
    std::wstring message;
    // A null key means the tile must pass; otherwise the check has to fail and give exactly that
    // reason.
    EXPECT_EQ(Check(row.footprint, At(2, 2), row.type, message), row.key == nullptr) << row.label;
    if (row.key != nullptr) {
      EXPECT_TRUE(Says(message, row.key)) << row.label;
    }
  }
}

TEST_F(Building_Placement_Test, EveryTileAfterTheFirstFailureIsRed) {
  Candidate("Farm");
  // The footprint covers tiles 1, 2 and 3 of this row, and the rock is on the middle one. The
  // third tile has nothing wrong with it and still turns red, because the placement has already
  // failed.
  Place(2, 2, {ROCK});
  std::wstring message;
  EXPECT_FALSE(Footprint("Row")->Check_Building_Placement(At(1, 2), 0.0f, &message, Type::RURAL));
  EXPECT_TRUE(Says(message, "BUILDING_PLACEMENT_CANNOT_BUILD_HERE"));
  ASSERT_EQ(world.decals.size(), 3u);
  EXPECT_EQ(world.decals[0].tile, (Tile_Coordinate{1, 2}));
  EXPECT_EQ(world.decals[0].colour, Colour::Green);
  EXPECT_EQ(world.decals[1].colour, Colour::Red);
  EXPECT_EQ(world.decals[2].colour, Colour::Red);
  EXPECT_FALSE(world.allRed);

  world.decals.clear();
  world.occupants.clear();
  // The message pointer may be null. With the rock gone, the same three tiles are all accepted.
  EXPECT_TRUE(Footprint("Row")->Check_Building_Placement(At(1, 2), 0.0f, nullptr, Type::RURAL));
  ASSERT_EQ(world.decals.size(), 3u);
  EXPECT_EQ(world.decals[2].colour, Colour::Green);
}

TEST_F(Building_Placement_Test, TilesOffThePlayableGridRefuseThePlacement) {
  Candidate("Farm");
  struct Case {
    int32_t x;
    // Tiles on the grid get a decal, the others none: from x = 4 the row covers 4, 5 and 6, and
    // the last playable column is 5, so 2 are left. From -5 it covers -5 to -3, and from 7 it
    // covers 7 to 9, so nothing is drawn.
    size_t decals;
  };
  // Wholly to the west, wholly to the east, and straddling the east border.
  for (const Case row : {Case{-5, 0}, Case{7, 0}, Case{4, 2}}) {
    world.decals.clear();
    world.allRed = false;
    std::wstring message;
    EXPECT_FALSE(Footprint("Row")->Check_Building_Placement(At(row.x, 2), 0.0f, &message, Type::RURAL)) << row.x;
    EXPECT_EQ(world.decals.size(), row.decals) << row.x;
    // The tiles off the grid have no decal to colour, so the refusal is shown by turning the whole
    // preview red.
    EXPECT_TRUE(world.allRed) << row.x;
    EXPECT_FALSE(Footprint("Row")->Check_Tiles(At(row.x, 2), 0.0f, Type::RURAL, CITY_MANAGER)) << row.x;
  }
}

TEST_F(Building_Placement_Test, TowerAtTheGridBorderFailsOnlyOnTheClient) {
  Candidate("Tower");
  Place(0, 2, {{"Wall"}});
  // The tower stands on a wall of its own race, so just the missing column to the west can refuse
  // it. Check is avoided here because it expects both sides to agree.
  EXPECT_FALSE(Footprint("Blocked")->Check_Building_Placement(At(0, 2), 0.0f, nullptr, Type::TOWER));
  EXPECT_TRUE(Footprint("Blocked")->Check_Tiles(At(0, 2), 0.0f, Type::TOWER, CITY_MANAGER));
}

TEST_F(Building_Placement_Test, TerrainMustBeAllowedAndTheOverrideWins) {
  Candidate("Farm");
  struct Case {
    Terrain_Blueprint *ground;
    Terrain_Blueprint *over;
    bool fits;
  };
  for (const Case row : {Case{swamp, nullptr, false}, Case{swamp, grass, true}, Case{grass, swamp, false}}) {
    // Tile 3 is the middle one of the three that the row covers from x = 2; its neighbours keep
    // their grass.
    Set_Terrains(3, 2, row.ground, row.over);
    std::wstring message;
    EXPECT_EQ(Check("Row", At(2, 2), Type::RURAL, message), row.fits);
    if (!row.fits) {
      EXPECT_TRUE(Says(message, "BUILDING_PLACEMENT_INVALID_TERRAIN_TYPE"));
    }
  }
}

TEST_F(Building_Placement_Test, HeightRangeAccumulatesOverTheTiles) {
  Candidate("Farm");
  // Each tile alone is within the limit of 3; together they span 3.5.
  world.heights[{1, 2}] = {2.0f, 0.0f};
  // The spans are 2 and 2.5, but from the lowest point 0 to the highest 3.5 it is 3.5. The limit
  // is crossed on the second tile, so the first decal stays green.
  world.heights[{2, 2}] = {3.5f, 1.0f};
  std::wstring message;
  EXPECT_FALSE(Check("Row", At(1, 2), Type::RURAL, message));
  EXPECT_TRUE(Says(message, "BUILDING_PLACEMENT_TOO_STEEP"));
  ASSERT_EQ(world.decals.size(), 3u);
  EXPECT_EQ(world.decals[0].colour, Colour::Green);
  EXPECT_EQ(world.decals[1].colour, Colour::Red);

  // The first failure's reason stands.
  Place(1, 2, {ROCK});
  // The rock fails the first tile and the slope would fail the second; the later reason must not
  // replace the earlier one.
  EXPECT_FALSE(Check("Row", At(1, 2), Type::RURAL, message));
  EXPECT_TRUE(Says(message, "BUILDING_PLACEMENT_CANNOT_BUILD_HERE"));
}

TEST_F(Building_Placement_Test, AHeightSpanEqualToTheMaximumIsAccepted) {
  // The "Row" footprint allows a span of 3 over its three tiles.
  const float above = std::nextafter(3.0f, 4.0f);
  struct Case {
    const char *label;
    // Goes on tile 1 of the row and its counterpart on tile 3, highest point first; the tile
    // between them stays flat at 0.
    std::pair<float, float> west;
    std::pair<float, float> east;
    bool fits;
  };
  // The limit itself still fits: {2, 0} and {3, 1} join to 0 up to 3, a span of exactly 3. The
  // next float above 3 is already too much, so a comparison with a tolerance or with "not less
  // than" would break a row.
  const Case cases[] = {
      {"one tile spans the maximum", {3.0f, 0.0f}, {0.0f, 0.0f}, true},
      {"one tile spans just above it", {above, 0.0f}, {0.0f, 0.0f}, false},
      {"two tiles together span the maximum", {2.0f, 0.0f}, {3.0f, 1.0f}, true},
      {"two tiles together span just above it", {2.0f, 0.0f}, {above, 1.0f}, false},
  };
  Candidate("Farm");
  for (const Case &row : cases) {
    // Both entries are overwritten in each pass, so nothing has to be cleared between the cases.
    world.heights[{1, 2}] = row.west;
    world.heights[{3, 2}] = row.east;
    std::wstring message;
    EXPECT_EQ(Check("Row", At(1, 2), Type::RURAL, message), row.fits) << row.label;
    EXPECT_EQ(Says(message, "BUILDING_PLACEMENT_TOO_STEEP"), !row.fits) << row.label;
  }
}

TEST_F(Building_Placement_Test, NeighbourRulesLookInAllEightDirections) {
  struct Case {
    int32_t x;
    int32_t z;
    bool neighbour;
  };
  // Offsets from tile (2, 2): the eight around it count as neighbours, the two that lie two steps
  // away do not. From there even (-2, -2) is still on the grid, so its border plays no part.
  const Case cases[] = {
      {0, 1, true},  {-1, 1, true}, {-1, 0, true}, {-1, -1, true}, {0, -1, true},
      {1, -1, true}, {1, 0, true},  {1, 1, true},  {2, 0, false},  {-2, -2, false},
  };
  for (const Case &row : cases) {
    const std::string label = std::to_string(row.x) + "," + std::to_string(row.z);
    std::wstring message;

    // A tower on its wall with another tower there.
    world.occupants.clear();
    // The farm half of the previous pass left its slope on this tile, and the tower half is meant
    // to run on flat ground.
    world.heights.clear();
    Candidate("Tower");
    Place(2, 2, {{"Wall"}});
    Place(2 + row.x, 2 + row.z, {{"Tower"}});
    EXPECT_EQ(Check("Blocked", At(2, 2), Type::TOWER, message), !row.neighbour) << label;
    EXPECT_EQ(Says(message, "BUILDING_PLACEMENT_TOWERS_CANNOT_BE_NEXT_TO_EACH_OTHER"), row.neighbour) << label;

    // A farm on uneven ground with another farm there.
    world.occupants.clear();
    // A span of 2.5 is enough to bring in the neighbour rule; the next test shows that 2.4 is not.
    world.heights[{2, 2}] = {2.5f, 0.0f};
    Candidate("Farm");
    Place(2 + row.x, 2 + row.z, {{"Farm"}});
    EXPECT_EQ(Check("Blocked", At(2, 2), Type::RURAL, message), !row.neighbour) << label;
    EXPECT_EQ(Says(message, "BUILDING_PLACEMENT_OVERLAPS_NEIGHBOURING_BUILDING"), row.neighbour) << label;
  }
}

TEST_F(Building_Placement_Test, UnevenGroundMustNotReachNeighbouringBuildings) {
  struct Case {
    const char *label;
    float highest;
    Standing_Object neighbour;
    bool accepted;
    bool fits;
  };
  // The first two rows enclose the threshold between 2.4 and 2.5. On steep ground a farm next door
  // refuses the placement while a wall or a tree does not, and a gatehouse depends on whether its
  // id 5 is accepted.
  const std::vector<Case> cases = {
      {"farm beside", 2.5f, {"Farm"}, false, false},
      {"farm beside on gentle ground", 2.4f, {"Farm"}, false, true},
      {"wall beside", 2.5f, {"Wall"}, false, true},
      {"gatehouse refused", 2.5f, {"Gatehouse", 0.0f, false, false, 5}, false, false},
      {"gatehouse accepted", 2.5f, {"Gatehouse", 0.0f, false, false, 5}, true, true},
      {"tree beside", 2.5f, TREE, false, true},
  };
  Candidate("Farm");
  for (const Case &row : cases) {
    world.occupants.clear();
    world.accepted.clear();
    world.heights[{2, 2}] = {row.highest, 0.0f};
    // A diagonal neighbour of the tested tile (2, 2).
    Place(1, 1, {row.neighbour});
    if (row.accepted) {
      world.accepted.insert(5);
    }
    std::wstring message;
    EXPECT_EQ(Check("Blocked", At(2, 2), Type::RURAL, message), row.fits) << row.label;
    if (!row.fits) {
      EXPECT_TRUE(Says(message, "BUILDING_PLACEMENT_OVERLAPS_NEIGHBOURING_BUILDING")) << row.label;
    }
  }
  // A wall gap is not flattened against its neighbours.
  world.accepted.clear();
  std::wstring message;
  EXPECT_TRUE(Check("Gap", At(2, 2), Type::RURAL, message));
}

TEST_F(Building_Placement_Test, CivicBuildingsMustStayInsideThePlayersCities) {
  struct Case {
    const char *label;
    const char *footprint;
    int32_t type;
    std::set<Tile_Key> own;
    std::set<Tile_Key> other;
    bool extends;
  };
  // Four by four tiles of city: the "Square" footprint covers 2 to 3 in both directions, so this
  // leaves one ring of city around it.
  std::set<Tile_Key> square;
  for (int32_t z = 1; z <= 4; ++z) {
    for (int32_t x = 1; x <= 4; ++x) {
      square.insert({x, z});
    }
  }
  // A tile in another player's city does not count as beyond the cities; a tile in no city does. A
  // single tile may stand at the very edge, but the two by two footprint needs city around it as
  // well, which its own four tiles do not give.
  const std::vector<Case> cases = {
      {"rural never does", "Blocked", Type::RURAL, {}, {}, false},
      {"outside every city", "Blocked", Type::CIVIC, {}, {}, true},
      {"in another player's city", "Blocked", Type::CIVIC, {}, {{2, 2}}, false},
      {"wall gap outside", "Gap", Type::CIVIC_CENTER, {}, {}, false},
      {"single tile at the city's edge", "Blocked", Type::CIVIC, {{2, 2}}, {}, false},
      {"wide building at the city's edge", "Square", Type::CIVIC, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}, {}, true},
      {"wide building well inside", "Square", Type::CIVIC, square, {}, false},
  };
  for (const Case &row : cases) {
    world.ownCity = row.own;
    world.otherCity = row.other;
    world.previewsEnded = 0;
    // The two questions below take no position. They work on the tiles stored in the footprint by
    // this call, so it has to come first.
    Footprint(row.footprint)->Compute_Tiles(At(2, 2), 0.0f);
    EXPECT_EQ(Footprint(row.footprint)->Extends_Beyond_Cities_Client(row.type), row.extends) << row.label;
    EXPECT_EQ(Footprint(row.footprint)->Extends_Beyond_Cities_Server(row.type, CITY_MANAGER), row.extends) << row.label;
    // The client ends the preview once when a civic building passes, and leaves it alone when it
    // is refused or the type is RURAL. The server call before this line must not add to the count.
    EXPECT_EQ(world.previewsEnded, row.extends || row.type == Type::RURAL ? 0 : 1) << row.label;
  }
}

// A civic building must have city around it only when its footprint is
// wider and deeper than one tile; here the city is the footprint's own tiles.
TEST_F(Building_Placement_Test, AOneTileDeepCivicFootprintMayStandAtTheCitysEdge) {
  struct Case {
    const char *label;
    const char *footprint;
    float facing;
    bool extends;
  };
  const Case cases[] = {
      {"three wide, one deep", "Row", 0.0f, false},
      {"one wide, three deep", "Row", HALF_PI_F, false},
      {"two wide, two deep", "Square", 0.0f, true},
  };
  for (const Case &row : cases) {
    Footprint_Blueprint *const footprint = Footprint(row.footprint);
    // The facing is applied here, so the turned row is stored as one tile wide and three deep. The
    // result stays in the shared blueprint until the next computation.
    footprint->Compute_Tiles(At(2, 2), row.facing);
    world.ownCity.clear();
    // The city is taken from the computed tiles and not from fixed numbers, so it fits the
    // footprint in either direction and leaves no spare tile around it.
    for (const Tile_Coordinate tile : footprint->Get_Computed_Tiles()) {
      world.ownCity.insert({tile.x, tile.z});
    }
    EXPECT_EQ(footprint->Extends_Beyond_Cities_Client(Type::CIVIC), row.extends) << row.label;
    EXPECT_EQ(footprint->Extends_Beyond_Cities_Server(Type::CIVIC, CITY_MANAGER), row.extends) << row.label;
  }
}

TEST_F(Building_Placement_Test, NothingIsPlacedWithoutTheServices) {
  // The fixture installed its fake on construction, so the missing services have to be produced by
  // hand.
  Placement_Check_Services::Install(nullptr);
  std::wstring message;
  EXPECT_FALSE(Footprint("Blocked")->Check_Building_Placement(At(2, 2), 0.0f, &message, Type::RURAL));
  EXPECT_TRUE(Says(message, "BUILDING_PLACEMENT_CANNOT_BUILD_HERE"));
  EXPECT_FALSE(Footprint("Blocked")->Check_Tiles(At(2, 2), 0.0f, Type::RURAL, CITY_MANAGER));
  // Puts back what the fixture set up, so teardown finds the fake installed as after any other
  // test.
  Placement_Check_Services::Install(&world);
}

}  // namespace

}  // namespace building_placement_test
