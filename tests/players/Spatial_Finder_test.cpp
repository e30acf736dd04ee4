#include "core/File_in_memory.h"
#include "core/Game_file_manager.h"
#include "v/Structures/Spatial.h"
#include "core/Text_File_Parser.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "orders/Passable_Region_Map.h"
#include "players/CUserProfileManager.h"
#include "players/Game_Finder_Sources.h"
#include "players/Game_Services.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "tests/Test_Paths.h"
#include "tests/core/Temp_Directory.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace spatial_finder_test {

namespace {

constexpr int32_t TILES = 12;
// Water down the whole of this column parts the map in two.
constexpr int32_t WATER_COLUMN = 4;

// The game set of tests/fixtures/spatial_finders on a flat map of 12 by 12
// tiles, grass but for a column of water, with the game's own finder
// sources and the map's walkable regions.
class Spatial_Finder_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/spatial_finders/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Spatial.gsf")) << Game_Set::Get_Load_Error();
    services = std::make_unique<Game_Services>();
    Landscape::Build_Input input;
    input.gridWidth = TILES + 1;
    input.gridHeight = TILES + 1;
    input.heights.assign((TILES + 1) * (TILES + 1), 0.0f);
    ASSERT_TRUE(heights.Build(input));
    Landscape::Set_Current(&heights);
    Drawn_Terrains terrains;
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    terrains.water = Terrain_Blueprint::Registry.Find_By_Name("Water");
    std::vector<std::string> lines(TILES, std::string(TILES, '.'));
    for (std::string &line : lines) {
      line[WATER_COLUMN] = '~';
    }
    tiles = std::make_unique<Drawn_Landscape>(lines, terrains);
    Passable_Region_Map::Instance().Build(*tiles);
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    player = new Server_Player(10, Player_Blueprint::Registry.Find_By_Name("Human Player"));
    ASSERT_TRUE(level->Adopt(player));
    sources = std::make_unique<Game_Finder_Sources>([this] { return level.get(); }, [] { return nullptr; });
  }
  void TearDown() override {
    sources.reset();
    level.reset();
    Passable_Region_Map::Instance().Clear();
    tiles.reset();
    Landscape::Set_Current(nullptr);
    services.reset();
    Game_Set::Unload();
    CUserProfileManager::ReleaseInstance();
    Delete_Game_File_Manager();
  }

  // A Peasant standing at the place, a quarter of a tile into the tile.
  Server_Character &Peasant(const int32_t id, const int32_t column, const int32_t row, const float shift = 0.0f) {
    auto *const unit = new Server_Character(id, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    EXPECT_TRUE(player->Adopt(unit));
    const Vec3<float> centre = Drawn_Landscape::Centre(column, row);
    unit->Set_Position({centre.x + shift, 0.0f, centre.z + shift}, false);
    EXPECT_TRUE(unit->Update_Map_Cell());
    return *unit;
  }

  // The ids found, sorted: a tile's objects come in no order of their own.
  static std::vector<int32_t> Found(const char *finder, Server_Side_Object &context, bool *any = nullptr) {
    const Object_Finder_Blueprint *const blueprint = Object_Finder_Blueprint::Registry.Find_By_Name(finder);
    EXPECT_NE(blueprint, nullptr) << finder;
    Server_Finder_Result_List results;
    const bool answer = blueprint != nullptr && blueprint->Find_Server(context, results);
    if (any != nullptr) {
      *any = answer;
    }
    std::vector<int32_t> ids;
    for (const Server_Side_Object *const object : results) {
      ids.push_back(object->Network_Id());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  Temp_Directory root;
  std::unique_ptr<Game_Services> services;
  Landscape heights;
  std::unique_ptr<Drawn_Landscape> tiles;
  std::unique_ptr<Server_Level> level;
  Server_Player *player = nullptr;
  std::unique_ptr<Game_Finder_Sources> sources;
};

// Radius 0 is the context's own tile; 1.9 is truncated to one tile each way,
// a square of three by three.
TEST_F(Spatial_Finder_Test, TileRadiusCoversWholeTilesAroundTheContextAndLeavesItOut) {
  Server_Character &context = Peasant(20, 2, 2);
  Peasant(21, 2, 2, 1.0f);
  Peasant(22, 3, 3);
  Peasant(23, 1, 1);
  Peasant(24, 2, 4);
  Peasant(25, 0, 2);
  bool any = false;
  EXPECT_EQ(Found("Own Tile", context, &any), (std::vector<int32_t>{21}));
  EXPECT_TRUE(any);
  EXPECT_EQ(Found("Almost Two Tiles", context), (std::vector<int32_t>{21, 22, 23}));

  // Alone on its tile, the context finds nothing and says so.
  Server_Character &alone = Peasant(26, 8, 8);
  EXPECT_EQ(Found("Own Tile", alone, &any), std::vector<int32_t>{});
  EXPECT_FALSE(any);
}

// A Peasant three tiles away across the water is nearer than one five tiles
// away on the context's own side, but only the latter can be walked to.
TEST_F(Spatial_Finder_Test, NearestToSatisfySkipsANearerObjectAcrossWater) {
  Server_Character &context = Peasant(30, 2, 10);
  Peasant(31, 5, 10);
  Peasant(32, 2, 5);
  bool any = false;
  EXPECT_EQ(Found("Nearest Within 30", context, &any), (std::vector<int32_t>{32}));
  EXPECT_TRUE(any);
  // Four rings reach the one across the water but not the other.
  EXPECT_EQ(Found("Nearest Within 20", context, &any), std::vector<int32_t>{});
  EXPECT_FALSE(any);
}

// A place off the map is brought onto it: below the least x or z to the
// least, at or past the greatest to one unit short of it; the height stays.
TEST_F(Spatial_Finder_Test, PlacesOffTheMapAreClampedToItsPlayArea) {
  Server_Character &context = Peasant(40, 2, 2);
  const Vec3<float> at = Drawn_Landscape::Centre(2, 2);
  const Landscape::Box &box = heights.Play_Area();
  ASSERT_GT(box.maxZ, at.z + 2.0f);
  const auto Compute = [&context](const std::string &text) {
    const std::string line = text + "\n";
    Text_File_Parser parser(new File_in_memory(L"position", std::vector<uint8_t>(line.begin(), line.end())),
                            &Game_Set_Keyword_Table());
    EXPECT_TRUE(parser.Next_Line());
    const std::unique_ptr<Position_Determination_Blueprint> position =
        Position_Determination_Blueprint::Create_From_Parser(parser);
    Spatial place;
    EXPECT_NE(position, nullptr) << text;
    EXPECT_TRUE(position != nullptr && position->Compute(context, place)) << text;
    return place.position;
  };
  struct Case {
    float distance;
    float z;
  };
  // BEHIND a Peasant facing -z lies along +z, IN_FRONT_OF along -z.
  const float toEdge = box.maxZ - at.z;
  for (const Case c : {Case{1000.0f, box.maxZ - 1.0f}, Case{toEdge, box.maxZ - 1.0f},
                       Case{toEdge - 0.5f, box.maxZ - 0.5f}, Case{-1000.0f, box.minZ},
                       Case{box.minZ - at.z, box.minZ}}) {
    const Vec3<float> place = Compute("BEHIND FINDER_SELF CONSTANT " + std::to_string(c.distance));
    EXPECT_FLOAT_EQ(place.z, c.z) << c.distance;
    EXPECT_FLOAT_EQ(place.x, at.x) << c.distance;
    EXPECT_FLOAT_EQ(place.y, 0.0f) << c.distance;
  }
}

}  // namespace

// A body answers the item of the terrain of the first tile it takes: for a
// hut astride the water, the grass of its footprint's first tile, not the
// water under its middle.
TEST_F(Spatial_Finder_Test, TileItemReadsTheFirstTileTheBodyTakes) {
  const Equation_Blueprint *const fertility = Equation_Blueprint::Registry.Find_By_Name("Tile Fertility");
  ASSERT_NE(fertility, nullptr);
  EXPECT_EQ(fertility->Evaluate_Server(Peasant(20, WATER_COLUMN + 2, 6)), 3.0f);
  EXPECT_EQ(fertility->Evaluate_Server(Peasant(21, WATER_COLUMN, 6)), 0.0f);
  auto *const hut = new Server_Building(30, Building_Blueprint::Registry.Find_By_Name("Hut"));
  ASSERT_TRUE(player->Adopt(hut));
  hut->Set_Position(Drawn_Landscape::Centre(WATER_COLUMN, 2), false);
  hut->Start();
  ASSERT_TRUE(hut->Footprint_Laid());
  EXPECT_EQ(fertility->Evaluate_Server(*hut), 3.0f);
}

}  // namespace spatial_finder_test
