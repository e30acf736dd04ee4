// Levels of many props loaded by the server, at two sizes ten times apart,
// beside the keyword reader's plain pass over the same text: a load that
// grows with its file costs ten times as much for ten times the props.
// Spread, the props stand one to a place on a level without tiles; stacked,
// 300 share each tile of the demo map, as a forest drawn on few tiles
// does, so that every arrival meets a crowded tile.

#include "bench/Level_Word_Reader.h"
#include "bench/Bench_Game_Set_Folder.h"
#include "bench/Bench_Temp_Folder.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/Save_Game_Parser.h"
#include "core/Game_file_manager.h"
#include "frontend/Installed_World.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "players/Game_World.h"
#include "players/Server_Object_Kinds.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace level_load_bench {

namespace {

const char *const GAME_SET = R"(
LEVEL "Skirmish"
END_LEVEL
PLAYER "Neutral Player"
END_PLAYER
PROP "Rock"
END_PROP
)";

// Props on a grid a thousand wide, each turned its own way, as a map's
// scattered rocks and trees are written.
std::string Level_Text(const int32_t props) {
  std::string text =
      "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n\nGAME_SET \"Quellvane Game Set\\Bench.gsf\"\n\n"
      "LEVEL 1 \"Skirmish\"\n    PLAYER 10 \"Neutral Player\"\n";
  for (int32_t i = 0; i < props; ++i) {
    const std::string id = std::to_string(100 + i);
    text += "        PROP " + id + " \"Rock\"\n            POSITION " + std::to_string(2.5 * (i % 1000)) + " 0 " +
            std::to_string(2.5 * (i / 1000)) + "\n            ORIENTATION 0 " + std::to_string((i % 628) / 100.0) +
            " 0\n        END_PROP " + id + "\n";
  }
  return text + "    END_PLAYER 10\nEND_LEVEL 1\n";
}

// The bench's game set and a level file of the given number of props.
struct Props_Level {
  explicit Props_Level(const int32_t props) : folder("qv-bench-props", GAME_SET) {
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    const std::filesystem::path saves = folder.Folder() / "saved" / "Save_Games";
    std::filesystem::create_directories(saves);
    text = Level_Text(props);
    std::ofstream(saves / "Props.lvl", std::ios::binary) << text;
  }
  ~Props_Level() {
    Manifestor_Services::Install(nullptr);
    Time_Manager::Server_Clock().Reset();
  }
  Bench_Game_Set_Folder folder;
  Game_Set_Manifestor_Services manifestors;
  std::string text;
};

// Props that share tiles this many to one.
constexpr int32_t PROPS_PER_TILE = 300;
// The demo map's play area starts this many tiles in from its edge, and
// its tiles are five units wide.
constexpr int32_t MAP_EDGE_TILES = 4;
constexpr int32_t MAP_PLAY_TILES = 56;
constexpr double TILE_UNITS = 5.0;

// Trees on the demo map, 300 to a tile, the tiles filled row by row; each
// turned its own way.
std::string Stacked_Level_Text(const int32_t props) {
  std::string text =
      "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n\nGAME_SET \"Quellvane Game Set\\Demo.gsf\"\n\n"
      "LEVEL 1 \"Skirmish Level\"\n    LANDSCAPE 2 \"\"\n        MAP \"Maps\\Meadowmere\\Meadowmere.scn\"\n"
      "    END_LANDSCAPE 2\n    PLAYER 10 \"Neutral Player\"\n";
  for (int32_t i = 0; i < props; ++i) {
    const int32_t tile = i / PROPS_PER_TILE;
    const double x = (MAP_EDGE_TILES + tile % MAP_PLAY_TILES + 0.5) * TILE_UNITS;
    const double z = (MAP_EDGE_TILES + tile / MAP_PLAY_TILES + 0.5) * TILE_UNITS;
    const std::string id = std::to_string(100 + i);
    text += "        PROP " + id + " \"Tree\"\n            POSITION " + std::to_string(x) + " 0 " + std::to_string(z) +
            "\n            ORIENTATION 0 " + std::to_string((i % 628) / 100.0) + " 0\n        END_PROP " + id + "\n";
  }
  return text + "    END_PLAYER 10\nEND_LEVEL 1\n";
}

// The built demo data under a fresh folder whose saved games hold the
// stacked level, with the world and services a program installs.
struct Stacked_Level {
  explicit Stacked_Level(const int32_t props) {
    // Once for the process, as the program installs it where it starts.
    static Installed_World world(false);
    const std::filesystem::path saves = folder.Path() / "saved" / "Save_Games";
    std::error_code error;
    std::filesystem::create_directories(saves, error);
    text = Stacked_Level_Text(props);
    std::ofstream(saves / "Stacked.lvl", std::ios::binary) << text;
    failure = folder.Mount_Demo_Data(QV_DEFAULT_DATA_DIR);
  }
  ~Stacked_Level() {
    Game_Set::Unload();
    Delete_Game_File_Manager();
    Time_Manager::Server_Clock().Reset();
  }
  Stacked_Level(const Stacked_Level &) = delete;
  Stacked_Level &operator=(const Stacked_Level &) = delete;

  Bench_Temp_Folder folder{"qv-bench-stacked"};
  std::string text;
  std::string failure;
};

// The bytes read in all and the number of props, for the scale lines.
void Note_Size(benchmark::State &state, const std::string &text) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.SetComplexityN(state.range(0));
}

// Loads the level once per iteration into a fresh world.
void Load_Levels(benchmark::State &state, const char *const file) {
  for (auto _ : state) {
    Game_World world;
    Server server(world);
    if (!server.Load_Game(file)) {
      state.SkipWithError(server.Load_Failure().text.c_str());
      break;
    }
    world.Delete_Level();
  }
}

void BM_Load_Level_Of_Props(benchmark::State &state) {
  Props_Level level(static_cast<int32_t>(state.range(0)));
  Load_Levels(state, "Save_Games\\Props.lvl");
  Note_Size(state, level.text);
}

// The reference: every keyword line of the same file and its words read.
void BM_Parse_Level_Of_Props(benchmark::State &state) {
  Props_Level level(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Read_Every_Level_Word("Save_Games\\Props.lvl"));
  }
  Note_Size(state, level.text);
}

void BM_Load_Level_Of_Stacked_Props(benchmark::State &state) {
  Stacked_Level level(static_cast<int32_t>(state.range(0)));
  if (!level.failure.empty()) {
    state.SkipWithError(level.failure.c_str());
    return;
  }
  Load_Levels(state, "Save_Games\\Stacked.lvl");
  Note_Size(state, level.text);
}

// The reference: the stacked file's keyword lines and words read.
void BM_Parse_Level_Of_Stacked_Props(benchmark::State &state) {
  Stacked_Level level(static_cast<int32_t>(state.range(0)));
  if (!level.failure.empty()) {
    state.SkipWithError(level.failure.c_str());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(Read_Every_Level_Word("Save_Games\\Stacked.lvl"));
  }
  Note_Size(state, level.text);
}

// 100000 props should load in no more than twelve times the time of 10000.
// Both sizes are timed on a warm heap, over many loads: the memory a large
// level leaves behind is handed back to the system by some loads and not
// by others, so that one load of the larger size, timed alone, measures
// the system's page faults more than the load.
constexpr double WARM_UP_SECONDS = 2.0;
constexpr double SECONDS_TIMED = 3.0;
BENCHMARK(BM_Load_Level_Of_Props)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(WARM_UP_SECONDS)
    ->MinTime(SECONDS_TIMED)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Level_Of_Props)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(WARM_UP_SECONDS)
    ->MinTime(SECONDS_TIMED)
    ->Unit(benchmark::kMillisecond);
// 100000 props 300 to a tile should load in no more than 15 times the time
// of 10000.
BENCHMARK(BM_Load_Level_Of_Stacked_Props)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(WARM_UP_SECONDS)
    ->MinTime(SECONDS_TIMED)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Level_Of_Stacked_Props)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(WARM_UP_SECONDS)
    ->MinTime(SECONDS_TIMED)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace level_load_bench
