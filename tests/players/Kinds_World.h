/*
 * Fixture that builds a small running world from the "kinds" game set: files, services, sloping
 * ground, tiles, a level with one player and the finder sources that lead to it. SetUp builds
 * these in order of dependence, and TearDown takes them apart largely in reverse. Tests look up
 * blueprints with Named, create objects with Make and read diagnostic output from traced.
 */
#pragma once

#include "clientserver/Server.h"
#include "core/Diagnostic_Trace.h"
#include "core/Game_file_manager.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "players/CUserProfileManager.h"
#include "players/Game_Finder_Sources.h"
#include "players/Game_Services.h"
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

// The game set of tests/fixtures/kinds on 12 by 12 grass tiles whose ground
// rises one unit per grid point along x, one player in a level.
class Kinds_World : public ::testing::Test {
 protected:
  static constexpr int32_t TILES = 12;

  void SetUp() override {
    // The game set is mounted from a copy in the temporary directory, so a test that writes files
    // leaves the fixtures as they are.
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/kinds/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Kinds.gsf")) << Game_Set::Get_Load_Error();
    services = std::make_unique<Game_Services>();
    Landscape::Build_Input input;
    // Heights belong to tile corners, so 12 tiles need 13 points a side, 169 in all. They are
    // stored row by row along x, which puts point (3, 2) at index 2 * 13 + 3 = 29 with height 3.
    input.gridWidth = TILES + 1;
    input.gridHeight = TILES + 1;
    for (int32_t z = 0; z <= TILES; ++z) {
      for (int32_t x = 0; x <= TILES; ++x) {
        input.heights.push_back(static_cast<float>(x));
      }
    }
    ASSERT_TRUE(heights.Build(input));
    Landscape::Set_Current(&heights);
    Drawn_Terrains terrains;
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    terrains.rock = Terrain_Blueprint::Registry.Find_By_Name("Rock");
    tiles = std::make_unique<Drawn_Landscape>(std::vector<std::string>(TILES, std::string(TILES, '.')), terrains);
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    player = new Server_Player(10, Player_Blueprint::Registry.Find_By_Name("Human Player"));
    ASSERT_TRUE(level->Adopt(player));
    // The level is looked up at each call rather than stored, so the source follows whatever the
    // pointer holds.
    sources = std::make_unique<Game_Finder_Sources>([this] { return level.get(); }, [] { return nullptr; });
    previousSink = Set_Diagnostic_Sink([this](const std::string &text) { traced += text; });
  }
  void TearDown() override {
    // The sink captures this fixture, so the earlier one must be back before the fixture is gone.
    Set_Diagnostic_Sink(previousSink);
    sources.reset();
    level.reset();
    tiles.reset();
    Landscape::Set_Current(nullptr);
    services.reset();
    Game_Set::Unload();
    CUserProfileManager::ReleaseInstance();
    Delete_Game_File_Manager();
  }

  template <typename Kind>
  static Kind *Named(const char *name) {
    return Kind::Registry.Find_By_Name(name);
  }
  // Made for the player as a placement makes it: placed, joined, announced
  // and started.
  Server_Side_Object *Make(Manifestor_Blueprint *blueprint, const Vec3<float> &at, const float facing = 0.0f) {
    // The facing is the second of the two angles; the first stays 0.
    return player->Create_Owned_Object(blueprint, at, {0.0f, facing});
  }
  size_t Towns() const { return player->Objects(Server_Player::TOWNS).size(); }

  Temp_Directory root;
  std::unique_ptr<Game_Services> services;
  Landscape heights;
  std::unique_ptr<Drawn_Landscape> tiles;
  Recording_Server_World world;
  // Declared after world because it is constructed from it, and therefore also destroyed before
  // it.
  Server server{world};
  std::unique_ptr<Server_Level> level;
  std::unique_ptr<Game_Finder_Sources> sources;
  // Handed to the level in SetUp and not deleted here, so it must not be used once the level is
  // reset.
  Server_Player *player = nullptr;
  Diagnostic_Sink previousSink;
  std::string traced;
};
