// A server tick of a Meadowmere level with four computer players of 40
// Peasants each, beside the same ticks of the same game with the computer
// players switched off: both sides play the same warm-up with the
// controllers on, then the reference gives every order the controllers gave
// in a recorded run of the measured ticks, at the tick they gave it. The
// same units work the same orders on both sides, and the ratio is what the
// controllers' deciding adds to a tick.

#include "ai/AI_Activity.h"
#include "ai/AI_Controller.h"
#include "bench/Bench_Temp_Folder.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Tick_Source.h"
#include "clientserver/Time_Manager.h"
#include "core/Game_file_manager.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "clientserver/Server_Spatial.h"
#include "orders/Order_Parameters.h"
#include "players/Game_Services.h"
#include "players/Game_World.h"
#include "players/Server_Player.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ai_tick_bench {

namespace {

constexpr int32_t CAMPS = 4;
constexpr int32_t WORKERS_PER_CAMP = 40;
constexpr int32_t MAX_STEPS_PER_TICK = 4;
// Ticks played before measuring, on both sides alike with the controllers
// on: past the foundations the controllers lay in their first ticks, which
// the reference could not lay without them.
constexpr int32_t WARM_UP_TICKS = 40;
// Ticks measured: the same stretch of the game on both sides, two minutes
// in which the controllers set idle and newly trained Peasants gathering
// and train more, before their army schedules start.
constexpr int32_t MEASURED_TICKS = 600;
constexpr int32_t FIRST_CAMP_PLAYER = 12;

class Stepped_Time : public Tick_Source {
 public:
  uint32_t Now() override { return now; }
  void Advance(const uint32_t milliseconds) { now += milliseconds; }

 private:
  uint32_t now = 0;
};

// The frames go nowhere: the bench has no clients.
class Silent_Host : public Server_Host_Link {
 public:
  void Send_To_All(const uint8_t *, uint32_t) override {}
  void Send_To_Player(int32_t, const uint8_t *, uint32_t) override {}
  bool Is_Congested() override { return false; }
};

std::string Object(const char *kind, const int32_t id, const char *blueprint, const double x, const double z) {
  const std::string number = std::to_string(id);
  return std::string("            ") + kind + " " + number + " \"" + blueprint + "\"\n                POSITION " +
         std::to_string(x) + " 10 " + std::to_string(z) +
         "\n                ORIENTATION 0 0 0\n                APPEARANCE \"Default\" \"Default\"\n            END_" + kind +
         " " + number + "\n";
}

// Four camps in the corners of Meadowmere, each a town of a Manor, a
// Barracks and 40 Peasants with trees, deposits and food round it and a
// site to build on; with the computer player's block or without.
std::string Level_Text(std::vector<int32_t> &workers) {
  const double corners[CAMPS][2] = {{60, 60}, {260, 260}, {260, 60}, {60, 260}};
  std::string neutral;
  std::string camps;
  int32_t nextId = 100;
  for (int32_t camp = 0; camp < CAMPS; ++camp) {
    const double x = corners[camp][0];
    const double z = corners[camp][1];
    const double toward = x < 160 ? 1.0 : -1.0;
    for (int32_t tree = 0; tree < 10; ++tree) {
      neutral += Object("PROP", nextId++, "Tree", x - 25 * toward + 5 * (tree % 2), z - 20 + 5 * tree);
    }
    neutral += Object("PROP", nextId++, "Gold Deposit", x + 35 * toward, z - 10);
    neutral += Object("PROP", nextId++, "Stone Deposit", x + 35 * toward, z + 10);
    neutral += Object("CONTAINER", nextId++, "Food Sack", x + 30 * toward, z + 25);
    const std::string player = std::to_string(FIRST_CAMP_PLAYER + camp);
    camps += "    PLAYER " + player + " \"Computer Player\"\n        ITEM \"Food\" 1000\n        ITEM \"Wood\" 1000\n"
             "        ITEM \"Gold\" 1000\n        ITEM \"Stone\" 1000\n";
    const std::string town = std::to_string(nextId++);
    camps += "        TOWN " + town + " \"New Town\"\n";
    camps += Object("BUILDING", nextId++, "Manor", x, z);
    camps += Object("BUILDING", nextId++, "Barracks", x + 20 * toward, z + 20 * toward);
    for (int32_t worker = 0; worker < WORKERS_PER_CAMP; ++worker) {
      workers.push_back(nextId);
      camps += Object("CHARACTER", nextId++, "Peasant", x + toward * (15 + 2.5 * (worker % 8)), z - 15 + 2.5 * (worker / 8));
    }
    camps += "        END_TOWN " + town + "\n";
    camps += Object("BUILDING_MARKER", nextId++, "Granary Site", x + 45 * toward, z + 45 * toward);
    camps += "        AI_CONTROLLER\n            MASTER_PLAN \"Rival Plan\"\n            END_MASTER_PLAN\n"
             "        END_AI_CONTROLLER\n";
    camps += "    END_PLAYER " + player + "\n";
  }
  return "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n\nGAME_SET \"Quellvane Game Set\\Demo.gsf\"\n\n"
         "LEVEL 1 \"Skirmish Level\"\n    LANDSCAPE 2 \"\"\n        MAP \"Maps\\Meadowmere\\Meadowmere.scn\"\n"
         "    END_LANDSCAPE 2\n    PLAYER 10 \"Neutral Player\"\n" +
         neutral + "    END_PLAYER 10\n" + camps + "END_LEVEL 1\n";
}

// The game's world, which can have something done at each tick's time just
// before the level ticks, where the computer players work.
class Hooked_World : public Game_World {
 public:
  void Tick_Level() override {
    if (beforeTick) {
      beforeTick();
    }
    Game_World::Tick_Level();
  }
  std::function<void()> beforeTick;
};

// The built demo data under a fresh folder whose saved games hold the
// level; the game loaded, started and running on stepped time.
class AI_Tick_Level {
 public:
  AI_Tick_Level() {
    if (!folder.Is_Made()) {
      failure = "no temporary folder";
      return;
    }
    const std::filesystem::path saves = folder.Path() / "saved" / "Save_Games";
    std::error_code error;
    std::filesystem::create_directories(saves, error);
    std::ofstream(saves / "AI Bench.lvl", std::ios::binary) << Level_Text(workers);
    AI_Controller::Install();
    Time_Manager::Server_Clock().Set_Tick_Source(time);
    failure = folder.Mount_Demo_Data(QV_DEFAULT_DATA_DIR);
    if (!failure.empty()) {
      return;
    }
    server.Set_Host(&host);
    if (!server.Load_Game("Save_Games\\AI Bench.lvl")) {
      failure = server.Load_Failure().text;
      return;
    }
    server.Start_Level();
    Time_Manager::Server_Clock().Unlock_All();
    server.Set_Running(true);
  }
  ~AI_Tick_Level() {
    server.Set_Running(false);
    world.Delete_Level();
    Game_Set::Unload();
    Delete_Game_File_Manager();
    Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System());
    Time_Manager::Server_Clock().Reset();
  }
  AI_Tick_Level(const AI_Tick_Level &) = delete;
  AI_Tick_Level &operator=(const AI_Tick_Level &) = delete;

  // The server's steps until its next tick has run: a step moves the clock
  // at most a tick's time, and a tick runs once more than that has passed.
  void Tick() {
    const int32_t tick = server.Update_Id();
    for (int32_t step = 0; step < MAX_STEPS_PER_TICK && server.Update_Id() == tick; ++step) {
      time.Advance(Time_Manager::LONGEST_STEP_MS);
      server.Update();
    }
  }

  // The camps' Peasants go on with the orders they were given; nobody
  // gives them new ones.
  void Switch_Off_Computer_Players() {
    for (int32_t camp = 0; camp < CAMPS; ++camp) {
      auto *const player = dynamic_cast<Server_Player *>(server.Find_Object(FIRST_CAMP_PLAYER + camp));
      if (player == nullptr || player->Get_AI_Controller() == nullptr) {
        failure = "camp " + std::to_string(camp) + " has no computer player";
        return;
      }
      if (player->Computer_Player_On()) {
        player->Toggle_Computer_Player();
      }
    }
  }

  // The sum of the workers' distances from the origin: equal on both sides
  // when the same units walked the same ways.
  double Worker_Places() const {
    double sum = 0.0;
    for (const int32_t id : workers) {
      void *part = nullptr;
      Server_Side_Object *const worker = server.Find_Object(id);
      if (worker != nullptr && worker->Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part)) {
        sum += static_cast<Server_Spatial *>(part)->position.Length();
      }
    }
    return sum;
  }

  std::string failure;
  std::vector<int32_t> workers;

 private:
  Bench_Temp_Folder folder{"qv-ai-bench"};
  Stepped_Time time;
  Silent_Host host;
  Game_Services services;

 public:
  Hooked_World world;
  Server server{world};
};

// An order a controller gave, by the tick it was given in; names and ids,
// which outlive the game that was recorded.
struct Given_Order {
  int32_t tick;
  int32_t worker;
  std::string order;
  int32_t target;
};

class Order_Recorder : public AI_Activity_Listener {
 public:
  explicit Order_Recorder(const Server &server) : server(server) {}
  void Order_Given(const Server_Player &, const Server_Side_Object &worker, const Order_Blueprint &order,
                   const Server_Side_Object *target) override {
    orders.push_back(
        {server.Update_Id(), worker.Network_Id(), order.Get_Name(), target != nullptr ? target->Network_Id() : 0});
  }
  void Founded(const Server_Player &, const Server_Side_Object &) override { ++founded; }
  // The units come from the orders of their buildings, which are recorded.
  void Trained(const Server_Player &, const Server_Side_Object &) override {}
  void Schedule_Changed(const Server_Player &, std::string_view, Schedule_Event) override {}

  std::vector<Given_Order> orders;
  // Buildings the controllers laid: the replay cannot lay them.
  int32_t founded = 0;

 private:
  const Server &server;
};

// Gives the order as the controllers give it, replacing what the worker
// does: a work order's with its target, a spawn entry's with the blueprint
// of the character the order's name trains.
bool Give(Server &server, const Given_Order &given) {
  Server_Side_Object *const worker = server.Find_Object(given.worker);
  const Order_Blueprint *const order = Order_Blueprint::Registry.Find_By_Name(given.order);
  void *part = nullptr;
  if (worker == nullptr || order == nullptr ||
      !worker->Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part)) {
    return false;
  }
  Server_Side_Object *const target = given.target != 0 ? server.Find_Object(given.target) : nullptr;
  auto &processor = *static_cast<Server_Order_Processor *>(part);
  int32_t mode = Order_Processor::MODE_REPLACE;
  const int32_t assessment = processor.Evaluate_Order(order, mode, target, nullptr, false);
  if (assessment != ORDER_WARNING && assessment != ORDER_AVAILABLE) {
    return false;
  }
  constexpr std::string_view SPAWN = "Spawn ";
  if (given.order.starts_with(SPAWN)) {
    Order_Parameters parameters;
    parameters.itemBearerBlueprint = Character_Blueprint::Registry.Find_By_Name(given.order.substr(SPAWN.size()));
    return parameters.itemBearerBlueprint != nullptr && processor.Issue_Order(order, mode, parameters, false) != nullptr;
  }
  return processor.Issue_Order_On(order, mode, target) != nullptr;
}

void Warm_Up(AI_Tick_Level &level) {
  for (int32_t tick = 0; tick < WARM_UP_TICKS; ++tick) {
    level.Tick();
  }
}

void Report(benchmark::State &state, const AI_Tick_Level &level, const int32_t firstTick) {
  state.counters["ticks"] = static_cast<double>(level.server.Update_Id() - firstTick);
  state.counters["objects"] = static_cast<double>(level.server.Object_Count());
  state.counters["worker_places"] = level.Worker_Places();
  state.SetItemsProcessed(state.iterations() * CAMPS * WORKERS_PER_CAMP);
}

// What a run ended with: equal on both sides when the reference played the
// same game.
struct Outcome {
  size_t objects = 0;
  double workerPlaces = 0.0;
  bool operator==(const Outcome &) const = default;
};

Outcome Outcome_Of(const AI_Tick_Level &level) { return {level.server.Object_Count(), level.Worker_Places()}; }

void Server_Tick_Of_Four_Computer_Players_Of_40_Workers(benchmark::State &state) {
  AI_Tick_Level level;
  if (!level.failure.empty()) {
    state.SkipWithError(level.failure.c_str());
    return;
  }
  Warm_Up(level);
  const int32_t first = level.server.Update_Id();
  for (auto _ : state) {
    level.Tick();
  }
  Report(state, level, first);
}

// The reference: the same game and ticks, nobody driving the camps, the
// controllers' orders given from a recording of the same ticks.
void Server_Tick_Of_The_Same_Camps_Without_Their_Controllers(benchmark::State &state) {
  std::vector<Given_Order> recorded;
  Outcome recordedOutcome;
  {
    AI_Tick_Level level;
    if (!level.failure.empty()) {
      state.SkipWithError(level.failure.c_str());
      return;
    }
    Warm_Up(level);
    Order_Recorder recorder(level.server);
    AI_Activity::Install(&recorder);
    for (int64_t tick = 0; tick < state.max_iterations; ++tick) {
      level.Tick();
    }
    AI_Activity::Install(nullptr);
    if (recorder.founded != 0) {
      state.SkipWithError("the controllers laid buildings in the measured ticks: no like reference");
      return;
    }
    recorded = std::move(recorder.orders);
    recordedOutcome = Outcome_Of(level);
  }
  AI_Tick_Level level;
  if (!level.failure.empty()) {
    state.SkipWithError(level.failure.c_str());
    return;
  }
  Warm_Up(level);
  level.Switch_Off_Computer_Players();
  if (!level.failure.empty()) {
    state.SkipWithError(level.failure.c_str());
    return;
  }
  const int32_t first = level.server.Update_Id();
  size_t next = 0;
  int32_t given = 0;
  level.world.beforeTick = [&] {
    for (; next < recorded.size() && recorded[next].tick == level.server.Update_Id(); ++next) {
      given += Give(level.server, recorded[next]) ? 1 : 0;
    }
  };
  for (auto _ : state) {
    level.Tick();
  }
  level.world.beforeTick = nullptr;
  Report(state, level, first);
  state.counters["orders"] = static_cast<double>(recorded.size());
  if (given != static_cast<int32_t>(recorded.size()) || !(Outcome_Of(level) == recordedOutcome)) {
    state.SkipWithError("the replayed orders did not play the game the controllers played");
  }
}

BENCHMARK(Server_Tick_Of_Four_Computer_Players_Of_40_Workers)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_TICKS);
BENCHMARK(Server_Tick_Of_The_Same_Camps_Without_Their_Controllers)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_TICKS);

}  // namespace

}  // namespace ai_tick_bench
