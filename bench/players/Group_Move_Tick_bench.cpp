// The ticks of a player's "Move" for a thousand units: the group's spots
// are found when the command arrives, paired a share a tick, and every unit
// given its order in the tick the pairing ends. The worst such tick of a
// run is what a player feels, so each row reports it beside the mean.

#include "clientserver/Association_Categories.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "objects/Server_Character.h"
#include "orders/Group_Move.h"
#include "orders/Order_Parameters.h"
#include "players/Pending_Group_Moves.h"
#include "players/Player_Messages.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "tests/orders/Drawn_Landscape.h"
#include "../clientserver/Idle_Server_World.h"
#include "bench/Bench_Game_Set_Folder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace group_move_tick_bench {

namespace {

constexpr Vec2<float> TARGET = {160.0f, 160.0f};

// The level that the units claim their spots in.
class Level_Source : public Finder_Role_Sources {
 public:
  explicit Level_Source(Server_Level &level) : level(level) {}
  Server_Side_Object *Current_Server_Level() override { return &level; }

 private:
  Server_Level &level;
};

// A player's units standing in a block on a grass field of 64 by 64 tiles,
// and the bytes of the message its client sends to move them all to the
// field's middle.
class Group_Move_Level {
 public:
  explicit Group_Move_Level(const int32_t count) {
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    landscape = std::make_unique<Drawn_Landscape>(std::vector<std::string>(64, std::string(64, '.')), terrains);
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    source = std::make_unique<Level_Source>(*level);
    Finder_Role_Sources::Install(source.get());
    player = new Server_Player(2, Player_Blueprint::Registry.Find_By_Name("Human"));
    level->Adopt(player);
    Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    for (int32_t i = 0; i < count; ++i) {
      auto *const unit = new Server_Character(100 + i, peasant);
      player->Adopt(unit);
      unit->Set_Position({20.0f + 2.5f * static_cast<float>(i % 20), 0.0f, 20.0f + 2.5f * static_cast<float>(i / 20)},
                         false);
      units.push_back(unit);
    }
    order = Order_Blueprint::Registry.Find_By_Name("Command Move");
    parameters.orderBlueprint = order;
    parameters.destination = TARGET;
    Write_Message();
  }
  ~Group_Move_Level() {
    Pending_Group_Moves::Instance().Clear();
    Finder_Role_Sources::Install(nullptr);
    units.clear();
    level.reset();
    server.reset();
    landscape.reset();
    Server_Landscape::Set_Current(nullptr);
    Manifestor_Services::Install(nullptr);
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
  }

  // The message as it arrives: a fresh packet of its bytes.
  Network_Packet Received() const { return Network_Packet(bytes.data(), static_cast<uint32_t>(bytes.size())); }

  Bench_Game_Set_Folder gameSet{"qv-group-move-bench",
                                "VERSION 3.1\nNAME \"Bench\"\nTERRAIN \"Grass\"\nEND_TERRAIN\n"
                                "TASK \"Walk\"\n\tCLASS_TYPE MOVE\nEND_TASK\n"
                                "ORDER \"Command Move\"\n\tCLASS_TYPE MOVE\n\tUSE_TASK \"Walk\"\nEND_ORDER\n"
                                "COMMAND \"Move\"\n\tUSE_ORDER \"Command Move\"\nEND_COMMAND\n"
                                "CHARACTER \"Peasant\"\n\tPREFERRED_SPACING 1.0\n\tCAN_TRAVERSE \"Grass\"\n"
                                "\tOFFERS_COMMAND \"Move\"\nEND_CHARACTER\n"
                                "PLAYER \"Human\"\nEND_PLAYER\nLEVEL \"Skirmish\"\nEND_LEVEL\n"};
  Idle_Server_World world;
  std::unique_ptr<Server> server = std::make_unique<Server>(world);
  Drawn_Terrains terrains;
  std::unique_ptr<Drawn_Landscape> landscape;
  std::unique_ptr<Server_Level> level;
  std::unique_ptr<Level_Source> source;
  Server_Player *player = nullptr;
  std::vector<Server_Character *> units;
  const Order_Blueprint *order = nullptr;
  Order_Parameters parameters;

 private:
  void Write_Message() {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY * 16);
    const uint8_t type = Player_Messages::ISSUE_COMMAND;
    const uint8_t zero = 0;
    packet.Write_Bytes(&type, 1);
    packet.Write_Int32(0);
    packet.Write_Bytes(&zero, 1);
    packet.Write_Bytes(&zero, 1);
    packet.Write_Int32(1);
    packet.Write_Bytes(&zero, 1);
    parameters.Write_Packet(packet);
    packet.Write_Int32(Command_Blueprint::Registry.Find_By_Name("Move")->Get_Id());
    packet.Write_Int32(static_cast<int32_t>(units.size()));
    for (const Server_Character *const unit : units) {
      packet.Write_Int32(unit->Network_Id());
    }
    const uint8_t *const data = packet.Stream().Aligned_Data();
    bytes.assign(data, data + (packet.Stream().Write_Position() + 7) / 8);
  }

  std::vector<uint8_t> bytes;
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
};

// The thread's own processor time: a busy machine stretches a tick's wall
// time by whatever else runs, and the worst tick then says more about the
// machine than about the tick.
double Thread_Seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times one tick's work and keeps the worst, in wall time and in the
// thread's processor time. Each tick gives the group new orders while the
// paths of the last ones still wait, as a player's second click does.
template <typename Work>
void Time_Ticks(benchmark::State &state, Work &&work) {
  double worst = 0.0;
  double worstThread = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double threadStart = Thread_Seconds();
    work();
    const double thread = Thread_Seconds() - threadStart;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(spent.count());
    worst = std::max(worst, spent.count());
    worstThread = std::max(worstThread, thread);
  }
  state.counters["worst_tick_ms"] = worst * 1000.0;
  state.counters["worst_tick_cpu_ms"] = worstThread * 1000.0;
}

// The command for the whole group, through the player's reader, the group
// move's plan and every unit's order. A tick takes the next command once
// the last one's orders are given, and works the waiting plan.
void BM_Group_Move_Command_Tick(benchmark::State &state) {
  Group_Move_Level bench(static_cast<int32_t>(state.range(0)));
  if (!bench.gameSet.Is_Loaded()) {
    state.SkipWithError("the bench's game set did not load");
    return;
  }
  Pending_Group_Moves &moves = Pending_Group_Moves::Instance();
  int64_t commands = 0;
  Time_Ticks(state, [&] {
    if (moves.Waiting() == 0) {
      Network_Packet packet = bench.Received();
      benchmark::DoNotOptimize(bench.player->Receive_Client_Message(packet, bench.player));
      ++commands;
    }
    moves.Run();
  });
  state.counters["ticks_per_command"] = static_cast<double>(state.iterations()) / static_cast<double>(commands);
}

// The reference: the same packet made and the same orders assessed and
// issued, each unit to a spot planned before the tick, so that the
// difference is the plan.
void BM_Planned_Move_Orders_Tick(benchmark::State &state) {
  Group_Move_Level bench(static_cast<int32_t>(state.range(0)));
  if (!bench.gameSet.Is_Loaded()) {
    state.SkipWithError("the bench's game set did not load");
    return;
  }
  std::vector<Server_Movable *> movables(bench.units.begin(), bench.units.end());
  std::vector<Vec2<float>> planned;
  Plan_Group_Move(movables, TARGET, planned);
  Time_Ticks(state, [&] {
    Network_Packet packet = bench.Received();
    benchmark::DoNotOptimize(packet.Has_Error());
    for (size_t i = 0; i < bench.units.size(); ++i) {
      Order_Parameters parameters = bench.parameters;
      parameters.destination = planned[i];
      int32_t mode = 0;
      const int32_t assessment = bench.units[i]->Evaluate_Order(bench.order, mode, nullptr, &parameters, true);
      if (assessment == 3 || assessment == 4) {
        bench.units[i]->Issue_Order(bench.order, mode, parameters, true);
      }
    }
  });
}

// Ticks of a bench row, enough for several commands: the path requests of
// every tick stay queued, as no search runs here.
constexpr int64_t TICKS = 40;
// No tick should spend more than a tenth of the 0.2 s tick on the group's
// plan: 20 ms for a thousand units.
BENCHMARK(BM_Group_Move_Command_Tick)->Arg(1000)->Iterations(TICKS)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Planned_Move_Orders_Tick)->Arg(1000)->Iterations(TICKS)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace group_move_tick_bench
