/*
 * Tests whether a building may stand at a spot, asked through Building_Blueprint on the server's
 * and the client's side. SetUp mounts a copy of a small game set, then builds the services, the
 * landscapes, a level and two players on top of it, each step needing the ones before. A server
 * refusal is read from the diagnostic trace, which a sink collects in traced; a client refusal is
 * read as text from the placement services. The tests vary the buildings already standing, the
 * terrain, and which of the services and landscapes are present.
 */
#include "clientserver/Server.h"
#include "core/CStringTable.h"
#include "core/Diagnostic_Trace.h"
#include "core/Game_file_manager.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "objects/Server_Building.h"
#include "players/CUserProfileManager.h"
#include "players/City_Manager.h"
#include "players/Game_Services.h"
#include "players/Player_Building_Placement.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "tests/Test_Paths.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Temp_Directory.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace player_building_placement_test {

namespace {

constexpr int32_t TILES = 12;
// The one rock tile of the map.
constexpr int32_t ROCK_COLUMN = 8;
constexpr int32_t ROCK_ROW = 2;

std::vector<std::string> Grass_With_One_Rock() {
  std::vector<std::string> lines(TILES, std::string(TILES, '.'));
  lines[TILES - 1 - ROCK_ROW][ROCK_COLUMN] = '#';
  return lines;
}

// The game set of tests/fixtures/placement with the program's own services,
// a flat map of 12 by 12 tiles (heights and server tiles) and two players.
class Player_Building_Placement_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game set is mounted from a temporary copy, so nothing written under the root reaches the
    // fixtures folder.
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/placement/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Placement.gsf")) << Game_Set::Get_Load_Error();
    services = std::make_unique<Game_Services>();
    Landscape::Build_Input input;
    input.gridWidth = TILES + 1;
    input.gridHeight = TILES + 1;
    // Twelve tiles need 13 grid points along each side, hence the + 1.
    input.heights.assign((TILES + 1) * (TILES + 1), 0.0f);
    ASSERT_TRUE(heights.Build(input));
    Landscape::Set_Current(&heights);
    Drawn_Terrains terrains;
    // The registry can find the terrains by name because the game set was loaded above.
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    terrains.rock = Terrain_Blueprint::Registry.Find_By_Name("Rock");
    tiles = std::make_unique<Drawn_Landscape>(Grass_With_One_Rock(), terrains);
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    for (int32_t i = 0; i < 2; ++i) {
      auto *const player = new Server_Player(10 + i, Player_Blueprint::Registry.Find_By_Name("Human Player"));
      ASSERT_TRUE(level->Adopt(player));
      players.push_back(player);
    }
    // Set last, so that traced holds nothing from the setting up.
    previousSink = Set_Diagnostic_Sink([this](const std::string &text) { traced += text; });
  }
  void TearDown() override {
    // The sink captures this fixture, so it is taken out first, before the teardown below can
    // trace into it.
    Set_Diagnostic_Sink(previousSink);
    // From here things go in the reverse order of SetUp: the level with its players and buildings
    // before the tiles, and the game set after the objects that use its blueprints.
    level.reset();
    tiles.reset();
    Landscape::Set_Current(nullptr);
    services.reset();
    Game_Set::Unload();
    CUserProfileManager::ReleaseInstance();
    Delete_Game_File_Manager();
  }

  static Building_Blueprint &Blueprint(const char *name) { return *Building_Blueprint::Registry.Find_By_Name(name); }
  // A building of the player standing with its footprint down.
  void Stand(const char *name, Server_Player &owner, const Vec3<float> &at) {
    // Adopt hands the building to its player and the fixture keeps no pointer to it. A failed
    // ASSERT leaves only this helper, not the test that called it.
    auto *const building = new Server_Building(nextId++, &Blueprint(name));
    ASSERT_TRUE(owner.Adopt(building));
    building->Set_Position(at, false);
    building->Place_Footprint();
  }
  // Asks for the first player, whose id is 10, at heading 0. A refusal also adds its reason to
  // traced.
  bool Server_Allows(const char *name, const Vec3<float> &at) {
    return Blueprint(name).Server_Position_Allowed(at, 0.0f, players[0]->Network_Id());
  }

  Temp_Directory root;
  std::unique_ptr<Game_Services> services;
  Landscape heights;
  std::unique_ptr<Drawn_Landscape> tiles;
  Recording_Server_World world;
  Server server{world};
  std::unique_ptr<Server_Level> level;
  std::vector<Server_Player *> players;
  int32_t nextId = 100;
  Diagnostic_Sink previousSink;
  std::string traced;
};

// Each case is one building tried on the server for the first player, with
// what the trace names as the reason of a refusal.
TEST_F(Player_Building_Placement_Test, TheServerRefusesOverlapTerrainAndCityRulesNamingTheirReason) {
  // The first field is the player's own and the second the other player's, so the cases can tell
  // whether a rule looks at the owner.
  Stand("Field", *players[0], {12.5f, 0.0f, 12.5f});
  Stand("Field", *players[1], {52.5f, 0.0f, 27.5f});
  struct Case {
    const char *what;
    const char *building;
    Vec3<float> at;
    const char *reason;
  };
  // A footprint reaches past the tile at its centre. The field tried at x = 17.5 is in column 3
  // and meets the one centred in column 2. The rock case is centred at x = 8 * 5 - 2.5 = 37.5, in
  // column 7, and is refused for the rock in column 8 beside it.
  const Case cases[] = {
      {"free grass", "Field", {22.5f, 0.0f, 32.5f}, nullptr},
      {"a tile under the own field", "Field", {17.5f, 0.0f, 12.5f}, "BUILDING_PLACEMENT_CANNOT_BUILD_HERE"},
      {"the rock tile", "Field", {ROCK_COLUMN * 5.0f - 2.5f, 0.0f, ROCK_ROW * 5.0f + 2.5f},
       "BUILDING_PLACEMENT_INVALID_TERRAIN_TYPE"},
      {"a civic building with no city to join", "Yard", {22.5f, 0.0f, 32.5f},
       City_Manager::MUST_BE_CONNECTED},
      {"a civic centre whose wall would close round the own field", "Hall", {32.5f, 0.0f, 22.5f},
       City_Manager::RURAL_INSIDE},
      {"a civic centre with only another player's field inside", "Hall", {47.5f, 0.0f, 47.5f}, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The trace only grows, so it is emptied for each case; otherwise an earlier refusal could
    // satisfy a later check.
    traced.clear();
    EXPECT_EQ(Server_Allows(c.building, c.at), c.reason == nullptr);
    if (c.reason == nullptr) {
      EXPECT_EQ(traced, "");
    } else {
      EXPECT_NE(traced.find(std::string("\"") + c.building + "\" for player 10"), std::string::npos) << traced;
      EXPECT_NE(traced.find(std::string("refused: ") + c.reason), std::string::npos) << traced;
    }
  }
}

// The preview's text is the player's own: the string table's text of the
// reason, and nothing once a spot is accepted.
TEST_F(Player_Building_Placement_Test, TheClientCheckGivesTheTextOfItsRefusalAndClearsIt) {
  Building_Placement_Services &placement = *Building_Placement_Services::Get();
  // This fixture lays no client tiles, so the client finds no ground.
  EXPECT_FALSE(Blueprint("Yard").Client_Position_Allowed({22.5f, 0.0f, 32.5f}, 0.0f, 0));
  EXPECT_EQ(placement.Client_Refusal(), Global_String_Table().LookupNarrow("BUILDING_PLACEMENT_CANNOT_BUILD_HERE"));
  // Without this check, two empty texts would also count as equal above.
  EXPECT_FALSE(placement.Client_Refusal().empty());
  // Asked at the very spot where the Yard was refused, so the text left by that refusal has to be
  // gone after this one is accepted.
  EXPECT_TRUE(Blueprint("Shrine").Client_Position_Allowed({22.5f, 0.0f, 32.5f}, 0.0f, 0));
  EXPECT_TRUE(placement.Client_Refusal().empty());
}

TEST_F(Player_Building_Placement_Test, WithoutServicesOrLandscapeARefusalIsTracedWithItsReason) {
  struct Case {
    const char *what;
    bool services;
    bool landscape;
    const char *reason;
  };
  const Case cases[] = {
      {"no services", false, true, "no building placement services are installed"},
      {"no landscape", true, false, "no landscape is loaded"},
      {"outside the play area", true, true, "outside the play area"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    traced.clear();
    if (!c.services) {
      services.reset();
    }
    if (!c.landscape) {
      Landscape::Set_Current(nullptr);
    }
    // While something is missing, the spot is free grass that would otherwise be accepted, so only
    // the missing part can cause the refusal. With both present, x = -2.5 lies off the map.
    const Vec3<float> at = c.services && c.landscape ? Vec3<float>{-2.5f, 0.0f, 12.5f} : Vec3<float>{22.5f, 0.0f, 32.5f};
    EXPECT_FALSE(Server_Allows("Field", at));
    EXPECT_NE(traced.find(c.reason), std::string::npos) << traced;
    // The old bundle goes first: going, it takes out what it installed.
    services.reset();
    // Each case removes at most one thing, so both are put back before the next; the last case
    // relies on having them.
    services = std::make_unique<Game_Services>();
    Landscape::Set_Current(&heights);
  }
}

}  // namespace

// A building that starts in the world lays its footprint itself, so the
// overlap rule sees buildings of a level or of a placement alike.
TEST_F(Player_Building_Placement_Test, AStartedBuildingLaysItsFootprintAndTheOverlapRuleSeesIt) {
  // Unlike Stand, this does not call Place_Footprint, so Start is the only thing that can lay it.
  auto *const building = new Server_Building(nextId++, &Blueprint("Field"));
  ASSERT_TRUE(players[0]->Adopt(building));
  building->Set_Position({12.5f, 0.0f, 12.5f}, false);
  // Setting the position alone claims no tiles: the spot that overlaps is still allowed until the
  // building starts.
  EXPECT_TRUE(Server_Allows("Field", {17.5f, 0.0f, 12.5f}));
  building->Start();
  EXPECT_TRUE(building->Footprint_Laid());
  EXPECT_FALSE(Server_Allows("Field", {17.5f, 0.0f, 12.5f}));
}

}  // namespace player_building_placement_test
