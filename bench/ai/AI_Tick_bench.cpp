// A server tick of a Meadowmere level with four computer players of 40
// Peasants each, beside the same tick of the same level without their
// AI_CONTROLLER blocks: what the computer players add to a tick.

#include "clientserver/Server.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Tick_Source.h"
#include "clientserver/Time_Manager.h"
#include "core/Game_file_manager.h"
#include "gameset/Game_Set.h"
#include "players/Game_Services.h"
#include "players/Game_World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

constexpr int32_t CAMPS = 4;
constexpr int32_t WORKERS_PER_CAMP = 40;
constexpr int32_t MAX_STEPS_PER_TICK = 4;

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
std::string Level_Text(const bool withControllers) {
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
    const std::string player = std::to_string(12 + camp);
    camps += "    PLAYER " + player + " \"Computer Player\"\n        ITEM \"Food\" 1000\n        ITEM \"Wood\" 1000\n"
             "        ITEM \"Gold\" 1000\n        ITEM \"Stone\" 1000\n";
    const std::string town = std::to_string(nextId++);
    camps += "        TOWN " + town + " \"New Town\"\n";
    camps += Object("BUILDING", nextId++, "Manor", x, z);
    camps += Object("BUILDING", nextId++, "Barracks", x + 20 * toward, z + 20 * toward);
    for (int32_t worker = 0; worker < WORKERS_PER_CAMP; ++worker) {
      camps += Object("CHARACTER", nextId++, "Peasant", x + toward * (15 + 2.5 * (worker % 8)), z - 15 + 2.5 * (worker / 8));
    }
    camps += "        END_TOWN " + town + "\n";
    camps += Object("BUILDING_MARKER", nextId++, "Granary Site", x + 45 * toward, z + 45 * toward);
    if (withControllers) {
      camps += "        AI_CONTROLLER\n            MASTER_PLAN \"Rival Plan\"\n            END_MASTER_PLAN\n"
               "        END_AI_CONTROLLER\n";
    }
    camps += "    END_PLAYER " + player + "\n";
  }
  return "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n\nGAME_SET \"Quellvane Game Set\\Demo.gsf\"\n\n"
         "LEVEL 1 \"Skirmish Level\"\n    LANDSCAPE 2 \"\"\n        MAP \"Maps\\Meadowmere\\Meadowmere.scn\"\n"
         "    END_LANDSCAPE 2\n    PLAYER 10 \"Neutral Player\"\n" +
         neutral + "    END_PLAYER 10\n" + camps + "END_LEVEL 1\n";
}

// The built demo data under a fresh folder whose saved games hold the
// level; the game loaded, started and running on stepped time.
class AI_Tick_Level {
 public:
  explicit AI_Tick_Level(const bool withControllers) {
    std::string folderTemplate = (std::filesystem::temp_directory_path() / "qv-ai-bench-XXXXXX").string();
    const char *const made = mkdtemp(folderTemplate.data());
    if (made == nullptr) {
      failure = "no temporary folder";
      return;
    }
    folder = made;
    std::error_code error;
    std::filesystem::create_symlink(std::filesystem::path(QV_DEFAULT_DATA_DIR) / "data.pmp", folder / "data.pmp",
                                    error);
    const std::filesystem::path saves = folder / "saved" / "Save_Games";
    std::filesystem::create_directories(saves, error);
    std::ofstream(saves / "AI Bench.lvl", std::ios::binary) << Level_Text(withControllers);
    Time_Manager::Server_Clock().Set_Tick_Source(time);
    if (Game_file_manager::Start(folder.wstring()) != Game_file_manager::MOUNTED) {
      failure = "the demo data does not mount from " + std::string(QV_DEFAULT_DATA_DIR);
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
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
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

  std::string failure;

 private:
  std::filesystem::path folder;
  Stepped_Time time;
  Silent_Host host;
  Game_Services services;
  Game_World world;

 public:
  Server server{world};
};

void Run_Ticks(benchmark::State &state, const bool withControllers) {
  AI_Tick_Level level(withControllers);
  if (!level.failure.empty()) {
    state.SkipWithError(level.failure.c_str());
    return;
  }
  const int32_t first = level.server.Update_Id();
  for (auto _ : state) {
    level.Tick();
  }
  state.counters["ticks"] = static_cast<double>(level.server.Update_Id() - first);
  state.SetItemsProcessed(state.iterations() * CAMPS * WORKERS_PER_CAMP);
}

void Server_Tick_Of_Four_Computer_Players_Of_40_Workers(benchmark::State &state) { Run_Ticks(state, true); }

// The reference: the same level and tick, nobody driving the four camps.
void Server_Tick_Of_The_Same_Camps_Without_Their_Controllers(benchmark::State &state) { Run_Ticks(state, false); }

BENCHMARK(Server_Tick_Of_Four_Computer_Players_Of_40_Workers)->Unit(benchmark::kMicrosecond);
BENCHMARK(Server_Tick_Of_The_Same_Camps_Without_Their_Controllers)->Unit(benchmark::kMicrosecond);

}  // namespace
