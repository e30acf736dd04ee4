#pragma once

#include "clientserver/Time_Manager.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Terrain_Blueprint.h"
#include "clientserver/CQuickObjectLookup.h"
#include "orders/Path_Request_Queue.h"
#include "orders/Terrain_Region_Map.h"
#include "players/Server_Level.h"
#include "terrain/Landscape.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "tests/orders/Drawn_Landscape.h"

#include <memory>
#include <string>
#include <vector>

// Finders see the test's level as the running one.
class Walking_Row_Level_Sources : public Finder_Role_Sources {
 public:
  explicit Walking_Row_Level_Sources(Server_Side_Object *level) : level(level) {}
  Server_Side_Object *Current_Server_Level() override { return level; }

 private:
  Server_Side_Object *level;
};

// A game-set test on flat ground under one row of 20 grass tiles, with a
// server level whose walks the test ticks, starting at server time 1 s.
// The test's game set declares the terrains "Grass" and "Rock".
class Walking_Row_Test : public Game_Set_Test {
 protected:
  void Lay_Walking_Row() {
    Drawn_Terrains terrains;
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    terrains.rock = Terrain_Blueprint::Registry.Find_By_Name("Rock");
    Landscape::Build_Input input;
    input.gridWidth = 21;
    input.gridHeight = 2;
    input.heights.assign(42, 0.0f);
    ASSERT_TRUE(ground.Build(input));
    Landscape::Set_Current(&ground);
    landscape = std::make_unique<Drawn_Landscape>(std::vector<std::string>{std::string(20, '.')}, terrains);
    Terrain_Region_Map::Instance().Build(*landscape);
    level = std::make_unique<Server_Level>(10, nullptr);
    sources = std::make_unique<Walking_Row_Level_Sources>(level.get());
    Finder_Role_Sources::Install(sources.get());
    Time_Manager::Server_Clock().Set_Time(1.0f);
  }
  // Once the test's walkers are gone.
  void Clear_Walking_Row() {
    Path_Request_Queue::Instance().Run(Path_Request_Queue::DEFAULT_BUDGET);
    Finder_Role_Sources::Install(nullptr);
    level.reset();
    Terrain_Region_Map::Instance().Clear();
    landscape.reset();
    Landscape::Set_Current(nullptr);
    CQuickObjectLookup::Instance().Clear();
    Time_Manager::Server_Clock().Reset();
  }
  void Tick(const float time) {
    Time_Manager::Server_Clock().Set_Time(time);
    level->Update_Collisions(time);
  }

  Landscape ground;
  std::unique_ptr<Drawn_Landscape> landscape;
  std::unique_ptr<Server_Level> level;
  std::unique_ptr<Walking_Row_Level_Sources> sources;
};
