/*
 * Measures what a level's own walk through its players costs beside the bare updates of the
 * objects below them. Both benchmarks build the same tree, one level with its players and their
 * characters, and differ in who calls Update: the level, or a loop over plain pointers gathered
 * while the tree was built. Both count characters as their items, so the two rates compare
 * directly.
 */
#include "clientserver/Association_Categories.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "objects/Server_Character.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "../clientserver/Idle_Server_World.h"
#include "bench/Bench_Game_Set_Folder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace level_tick_bench {

namespace {

constexpr int32_t PLAYER_COUNT = 8;
constexpr int32_t OBJECTS_PER_PLAYER = 500;

// Eight players of 500 idle characters each in a level of a small game set
// mounted from a fresh folder.
class Bench_Level {
 public:
  Bench_Level() {
    // The member initialisers have run by now, so the game set folder exists before any blueprint
    // is looked up by name. The services go in ahead of the first server object.
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    // The id ranges must not meet: the level takes 1, the players 2 to 9, and the characters 100
    // to 4099.
    int32_t nextId = 100;
    for (int32_t p = 0; p < PLAYER_COUNT; ++p) {
      auto *const player = new Server_Player(2 + p, Player_Blueprint::Registry.Find_By_Name("Human"));
      level->Adopt(player);
      for (int32_t i = 0; i < OBJECTS_PER_PLAYER; ++i) {
        auto *const character = new Server_Character(nextId++, peasant);
        player->Adopt(character);
        objects.push_back(character);
      }
    }
  }
  ~Bench_Level() {
    // The list holds bare pointers, so it is emptied before the level that adopted their players
    // goes. The services come out last, while the members they point to still exist: those are
    // destroyed after this body ends.
    objects.clear();
    level.reset();
    server.reset();
    Manifestor_Services::Install(nullptr);
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
  }

  Bench_Game_Set_Folder gameSet{"qv-players-bench",
                                "VERSION 3.1\nNAME \"Bench\"\nDECLARE_ITEM \"Gold\"\nCHARACTER \"Peasant\"\nEND_CHARACTER\n"
                                "PLAYER \"Human\"\nEND_PLAYER\nLEVEL \"Skirmish\"\nEND_LEVEL\n"};
  Idle_Server_World world;
  std::unique_ptr<Server> server = std::make_unique<Server>(world);
  std::unique_ptr<Server_Level> level;
  // Every character, player by player, in the order the players tick them.
  std::vector<Server_Side_Object *> objects;

 private:
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
};

// One tick of the level: every player, and every object of every player.
void Level_Tick_Of_8_Players_With_500_Idle_Objects(benchmark::State &state) {
  Bench_Level bench;
  for (auto _ : state) {
    bench.level->Update();
  }
  // A round counts 4000 characters; the players' own updates are not counted as items.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bench.objects.size()));
}

// The reference: the same objects' updates called from one flat list.
void Plain_Loop_Over_The_Same_Updates(benchmark::State &state) {
  Bench_Level bench;
  for (auto _ : state) {
    for (Server_Side_Object *const object : bench.objects) {
      object->Update();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bench.objects.size()));
}

BENCHMARK(Level_Tick_Of_8_Players_With_500_Idle_Objects);
BENCHMARK(Plain_Loop_Over_The_Same_Updates);

}  // namespace

}  // namespace level_tick_bench
