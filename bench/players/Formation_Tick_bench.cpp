// A formation of fifty walking its route, tick by tick, beside as many lone
// characters walking as far each on its own. What the formation adds, its
// members' segment steps and schedules and its own place and facing, should
// keep its tick within twice the lone walkers'.

#include "clientserver/Association_Categories.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "objects/Server_Character.h"
#include "orders/Collision_Manager.h"
#include "orders/Server_Movable_Instructor.h"
#include "players/Server_Formation.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "tests/orders/Drawn_Landscape.h"
#include "../clientserver/Idle_Server_World.h"
#include "bench/Bench_Game_Set_Folder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace formation_tick_bench {

namespace {

// A server tick of the game.
constexpr float TICK = 0.2f;
// How far each trip goes, there and back again.
constexpr float TRIP = 120.0f;

class Counting_Instructor : public Server_Movable_Instructor {
 public:
  void Movement_Completed(Server_Movable *, float) override { ++completed; }
  void Path_Blocked() override {}
  int32_t completed = 0;
};

// A player's Spearmen on a grass field of 64 by 64 tiles, standing in
// ranks near its west edge.
class Formation_Level {
 public:
  explicit Formation_Level(const int32_t count) {
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    landscape = std::make_unique<Drawn_Landscape>(std::vector<std::string>(64, std::string(64, '.')), terrains);
    Time_Manager::Server_Clock().Set_Time(0.0f);
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    player = new Server_Player(2, Player_Blueprint::Registry.Find_By_Name("Human"));
    level->Adopt(player);
    Character_Blueprint *const spearman = Character_Blueprint::Registry.Find_By_Name("Spearman");
    for (int32_t i = 0; i < count; ++i) {
      auto *const unit = new Server_Character(100 + i, spearman);
      player->Adopt(unit);
      unit->Set_Position({40.0f + 3.0f * static_cast<float>(i / 10), 0.0f, 100.0f + 3.0f * static_cast<float>(i % 10)},
                         false);
      units.push_back(unit);
    }
  }
  ~Formation_Level() {
    units.clear();
    level.reset();
    server.reset();
    landscape.reset();
    Server_Landscape::Set_Current(nullptr);
    Time_Manager::Server_Clock().Reset();
    Manifestor_Services::Install(nullptr);
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
  }

  // The moves that end by now, then every body to its place of the moment.
  void Advance() {
    now += TICK;
    Time_Manager::Server_Clock().Set_Time(now);
    Collision_Manager &moves = *Collision_Manager::Current();
    moves.Update(now);
    moves.Update_Positions(now);
  }

  Bench_Game_Set_Folder gameSet{"qv-formation-bench",
                                "VERSION 3.1\nNAME \"Bench\"\nTERRAIN \"Grass\"\nEND_TERRAIN\n"
                                "CHARACTER \"Spearman\"\n\tPREFERRED_SPACING 1.0\n\tCAN_TRAVERSE \"Grass\"\n"
                                "END_CHARACTER\nFORMATION \"Line\"\nEND_FORMATION\n"
                                "PLAYER \"Human\"\nEND_PLAYER\nLEVEL \"Skirmish\"\nEND_LEVEL\n"};
  Idle_Server_World world;
  std::unique_ptr<Server> server = std::make_unique<Server>(world);
  Drawn_Terrains terrains;
  std::unique_ptr<Drawn_Landscape> landscape;
  std::unique_ptr<Server_Level> level;
  Server_Player *player = nullptr;
  std::vector<Server_Character *> units;
  float now = 0.0f;

 private:
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
};

// The formation forms up first, untimed; then each tick is timed, and the
// formation turns back at each end of its trip.
void BM_Formation_Tick(benchmark::State &state) {
  Formation_Level bench(static_cast<int32_t>(state.range(0)));
  if (!bench.gameSet.Is_Loaded()) {
    state.SkipWithError("the bench's game set did not load");
    return;
  }
  auto *const formation = new Server_Formation(1000, Formation_Blueprint::Registry.Find_By_Name("Line"));
  bench.player->Adopt(formation);
  for (Server_Character *const unit : bench.units) {
    formation->Adopt(unit);
  }
  formation->Request_Form_Up(Server_Formation::TYPE_LINE, true);
  for (int32_t tick = 0; tick < 100; ++tick) {
    bench.Advance();
    formation->Update();
  }
  Counting_Instructor order;
  int32_t trips = 0;
  float direction = 1.0f;
  const auto set_off = [&] {
    const Vec2<float> from = {formation->position.x, formation->position.z};
    formation->Set_Route(true, {from, {from.x + direction * TRIP, from.y}}, nullptr, nullptr, &order, nullptr, false,
                         0.0f);
    direction = -direction;
  };
  set_off();
  for (auto _ : state) {
    bench.Advance();
    formation->Update();
    if (order.completed > trips) {
      trips = order.completed;
      set_off();
    }
  }
  state.counters["trips"] = static_cast<double>(trips);
}

// The reference: as many lone characters, each walking the same trip
// straight at its own speed, each ticked as the formation ticks it.
void BM_Lone_Moves_Tick(benchmark::State &state) {
  Formation_Level bench(static_cast<int32_t>(state.range(0)));
  if (!bench.gameSet.Is_Loaded()) {
    state.SkipWithError("the bench's game set did not load");
    return;
  }
  Counting_Instructor order;
  int32_t trips = 0;
  float direction = 1.0f;
  const auto set_off = [&] {
    for (Server_Character *const unit : bench.units) {
      unit->Move_To_Point(false, {unit->position.x + direction * TRIP, unit->position.z}, &order, 0.0f, false);
    }
    direction = -direction;
  };
  set_off();
  const auto count = static_cast<int32_t>(bench.units.size());
  for (auto _ : state) {
    bench.Advance();
    for (Server_Character *const unit : bench.units) {
      unit->Update();
    }
    if (order.completed >= (trips + 1) * count) {
      ++trips;
      set_off();
    }
  }
  state.counters["trips"] = static_cast<double>(trips);
}

constexpr int64_t TICKS = 2000;
BENCHMARK(BM_Formation_Tick)->Arg(50)->Iterations(TICKS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lone_Moves_Tick)->Arg(50)->Iterations(TICKS)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace formation_tick_bench
