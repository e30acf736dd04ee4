#include "bench/Bench_Temp_Folder.h"
#include "core/File.h"
#include "core/File_search.h"
#include "core/File_service.h"
#include "core/File_source_local_directory_unpolled.h"
#include "core/File_source_pack_file.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game_set_bench {

namespace {

// Hands out a handle for every animation, as the engine's cache does for a
// file it finds, so that every animation file of the set costs a load.
class Counting_Services : public Game_Set_Services {
 public:
  void Begin_Pass(int32_t, const char *, uint32_t) override {}
  void Report_Progress(int32_t, uint32_t, uint32_t) override {}
  void End_Progress() override {}
  Animation_resource *Load_Animation(const std::string &, const std::string &) override {
    loaded++;
    return reinterpret_cast<Animation_resource *>(static_cast<uintptr_t>(16));
  }
  void Release_Animation(Animation_resource *) override {}
  Animation_resource *Combine_Animations(Animation_resource *first, Animation_resource *) override { return first; }
  Sound_Handle *Get_Sound_Handle(const std::string &) override { return nullptr; }
  void Release_Sound(Sound_Handle *) override {}
  uint32_t Attachment_Tag_Id(const std::string &name) override { return static_cast<uint32_t>(name.size()); }

  int64_t loaded = 0;
};

// The files of a game set as the game ships them: a root file linking a
// declarations file, a characters file, a buildings file and a behaviour
// file. Characters and buildings share animation folders in families, as
// the ranks of one troop do; every such folder holds a handful of animation
// files and a mesh.
class Game_Set_Files {
 public:
  static constexpr int32_t SOLDIERS_PER_TROOP = 10;
  static constexpr int32_t BUILDINGS_PER_FOLDER = 5;

  // blueprintCount counts the blocks of the files: two in five characters,
  // one in five buildings, the rest orders, tasks and commands.
  explicit Game_Set_Files(const int32_t blueprintCount) {
    Add("Bench.gsf",
        "VERSION 3.1\nNAME \"Bench\"\nFILE_TYPE CORE\n"
        "LINK_GAME_SET \"Declarations.gsf\"\nLINK_GAME_SET \"Characters\\Characters.gsf\"\n"
        "LINK_GAME_SET \"Buildings\\Buildings.gsf\"\nLINK_GAME_SET \"Behaviour.gsf\"\n");
    Add("Declarations.gsf",
        "VERSION 3.1\nANIMATION_TAG \"Walk\"\nANIMATION_TAG \"Attack\"\nANIMATION_TAG \"Death\"\n"
        "ANIMATION_TAG \"Work\"\n");
    const int32_t characters = blueprintCount * 2 / 5;
    const int32_t buildings = blueprintCount / 5;
    Add_Characters(characters);
    Add_Buildings(buildings);
    Add_Behaviour(blueprintCount - characters - buildings);
  }

  // Paths below the game-set root, backslash-separated, with their bytes.
  const std::vector<std::pair<std::string, std::string>> &Get_Files() const { return files; }

 private:
  void Add(const std::string &name, std::string text) { files.emplace_back(name, std::move(text)); }

  static constexpr const char *VILLAGER_FILES[] = {"Idle.Anim3", "Walk.Anim3", "Work.Anim3", "Death.Anim3",
                                                   "Default.Mesh3"};
  static constexpr const char *SOLDIER_FILES[] = {"Idle.Anim3", "Idle02.Anim3", "Walk.Anim3", "Attack.Anim3",
                                                  "Death.Anim3", "Default.Mesh3"};
  static constexpr const char *HALL_FILES[] = {"Idle.Anim3", "Work.Anim3", "Death.Anim3", "Default.Mesh3"};

  void Add_Animation_Folder(const std::string &folder, const std::span<const char *const> names) {
    for (const char *name : names) {
      // The bytes do not matter: the engine's cache reads them, not the loader.
      Add(folder + name, std::string(64, 'a'));
    }
  }

  // Even-numbered characters are villagers written as the demo writes its
  // characters, without a folder of their own: they take their animations
  // from the folder of their file, which also holds each one's portrait.
  // Odd-numbered ones are soldiers in troops that share a folder.
  void Add_Characters(const int32_t count) {
    std::string text = "VERSION 3.1\nNAME \"Characters\"\n";
    Add_Animation_Folder("Characters\\", VILLAGER_FILES);
    for (int32_t i = 0; i < count; ++i) {
      std::string opening;
      if (i % 2 == 0) {
        Add("Characters\\Villager " + std::to_string(i) + ".tga", std::string(64, 'p'));
        opening = "CHARACTER \"Villager " + std::to_string(i) + "\"";
      } else {
        const std::string folder = "Troop " + std::to_string(i / 2 / SOLDIERS_PER_TROOP) + "\\";
        if (i / 2 % SOLDIERS_PER_TROOP == 0) {
          Add_Animation_Folder("Characters\\" + folder, SOLDIER_FILES);
        }
        // Every other troop spells its folder in capitals: names are case-blind.
        opening = "CHARACTER \"Soldier " + std::to_string(i) + "\" \"" + (i % 4 == 1 ? folder : Upper(folder)) + "\"";
      }
      text += opening + "\n\tBLUEPRINT_TOOLTIP TIP_" + std::to_string(i) +
              "\n\tCHARACTER_TYPE CIVIC\n\tMAX_GRADIENT 40\n\tIDEAL_TURN_RADIUS 0.5\n"
              "\tMOVEMENT_BAND\n\t\tNATURAL_MOVEMENT_SPEED 1\n\t\tPLAY_ANIMATION TAG \"Walk\"\n"
              "\tEND_MOVEMENT_BAND\nEND_CHARACTER\n\n";
    }
    Add("Characters\\Characters.gsf", text);
  }

  void Add_Buildings(const int32_t count) {
    std::string text = "VERSION 3.1\nNAME \"Buildings\"\n";
    for (int32_t i = 0; i < count; ++i) {
      const std::string folder = "Hall " + std::to_string(i / BUILDINGS_PER_FOLDER) + "\\";
      if (i % BUILDINGS_PER_FOLDER == 0) {
        Add_Animation_Folder("Buildings\\" + folder, HALL_FILES);
      }
      text += "BUILDING \"Hall " + std::to_string(i) + "\" \"" + folder + "\"\n" +
              "\tBLUEPRINT_TOOLTIP TIP_HALL_" + std::to_string(i) + "\nEND_BUILDING\n\n";
    }
    Add("Buildings\\Buildings.gsf", text);
  }

  void Add_Behaviour(const int32_t count) {
    const char *const kinds[] = {"ORDER", "TASK", "COMMAND"};
    std::string text = "VERSION 3.1\nNAME \"Behaviour\"\n";
    for (int32_t i = 0; i < count; ++i) {
      const std::string kind = kinds[i % 3];
      // Orders and tasks are defined only with the class that carries them out.
      const std::string body = kind != "COMMAND" ? "\tCLASS_TYPE MOVE\n" : "";
      text += kind + " \"Behaviour " + std::to_string(i) + "\"\n\tBLUEPRINT_TOOLTIP TIP_" + std::to_string(i) + "\n" +
              body + "\tUNKNOWN_WORD 1 2 3\nEND_" + kind + "\n\n";
    }
    Add("Behaviour.gsf", text);
  }

  static std::string Upper(std::string text) {
    for (char &c : text) {
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      }
    }
    return text;
  }

  std::vector<std::pair<std::string, std::string>> files;
};

// A fresh folder holding "data.pmp", a pack of the game set written by the
// game's own pack writer, mounted as the process's data.
class Packed_Game_Set {
 public:
  explicit Packed_Game_Set(const Game_Set_Files &gameSet) {
    if (folder.Is_Made()) {
      Write_Pack(gameSet);
      Game_file_manager::Start(folder.Path().wstring());
    }
  }
  ~Packed_Game_Set() {
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }
  Packed_Game_Set(const Packed_Game_Set &) = delete;
  Packed_Game_Set &operator=(const Packed_Game_Set &) = delete;

  bool Is_Valid() const { return valid; }

 private:
  void Write_Pack(const Game_Set_Files &gameSet) {
    File_service service;
    File_source_local_directory *const parent =
        new File_source_local_directory_unpolled(service, L"bench", folder.Path().wstring(), false);
    File *const packFile = parent->Is_Valid() ? parent->Open(L"data.pmp", true, true, true) : nullptr;
    if (packFile == nullptr) {
      return;
    }
    File_source_pack_file *const pack = new File_source_pack_file(service, packFile, false);
    for (const auto &[name, text] : gameSet.Get_Files()) {
      File *const file = pack->Open(Ansi_To_Wide(Game_Set::Get_Root_Folder() + name), true, true, true);
      if (file == nullptr) {
        return;
      }
      const bool written = file->Write(text.data(), static_cast<uint32_t>(text.size()), 0);
      file->Release();
      if (!written) {
        return;
      }
    }
    valid = pack->Flush();
  }

  Bench_Temp_Folder folder{"qv-gameset-bench"};
  bool valid = false;
};

void Load_Packed_Game_Set(benchmark::State &state) {
  const int32_t blueprintCount = static_cast<int32_t>(state.range(0));
  const Packed_Game_Set packed{Game_Set_Files(blueprintCount)};
  if (!packed.Is_Valid()) {
    state.SkipWithError("the pack cannot be written");
    return;
  }
  Counting_Services services;
  Game_Set::Set_Services(&services);
  for (auto _ : state) {
    Game_Set::Unload();
    const bool loaded = Game_Set::Load_Or_Reuse("Quellvane Game Set\\Bench.gsf");
    benchmark::DoNotOptimize(loaded);
    if (!loaded) {
      state.SkipWithError(Game_Set::Get_Load_Error().c_str());
      break;
    }
  }
  Game_Set::Unload();
  Game_Set::Set_Services(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["per_blueprint"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["animations"] = static_cast<double>(services.loaded) / static_cast<double>(state.iterations());
}
BENCHMARK(Load_Packed_Game_Set)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The reference: the same pack mounted the same way, every game-set file
// opened and its keyword lines read twice, as the two passes read them, and
// every animation folder listed once. What a load costs beyond this is the
// making of blueprints.
void Read_Packed_Game_Set_Files(benchmark::State &state) {
  const int32_t blueprintCount = static_cast<int32_t>(state.range(0));
  const Game_Set_Files gameSet(blueprintCount);
  const Packed_Game_Set packed{gameSet};
  if (!packed.Is_Valid()) {
    state.SkipWithError("the pack cannot be written");
    return;
  }
  std::vector<std::string> gameSetFiles;
  std::vector<std::string> folders;
  for (const auto &[name, text] : gameSet.Get_Files()) {
    const std::string path = Game_Set::Get_Root_Folder() + name;
    if (name.ends_with(".gsf")) {
      gameSetFiles.push_back(path);
    } else if (name.ends_with("Default.Mesh3")) {
      folders.push_back(path.substr(0, path.rfind('\\') + 1));
    }
  }
  for (auto _ : state) {
    int64_t lines = 0;
    for (int32_t pass = 0; pass < 2; ++pass) {
      for (const std::string &path : gameSetFiles) {
        Text_File_Parser parser(std::string_view(path), &Game_Set_Keyword_Table(), false);
        while (parser.Next_Keyword()) {
          lines++;
        }
      }
    }
    for (const std::string &folder : folders) {
      for (const char *pattern : {"*.Anim3", "*.Mesh3"}) {
        const std::unique_ptr<File_search> search =
            Game_file_manager::Get()->Find_Files(Ansi_To_Wide(folder + pattern), false, true, false);
        while (search != nullptr && search->Next(false, nullptr) != nullptr) {
          lines++;
        }
      }
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["per_blueprint"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Read_Packed_Game_Set_Files)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The second request for a loaded root is one comparison of paths: no
// animation is asked for again while it runs.
void Reuse_Loaded_Game_Set(benchmark::State &state) {
  const Packed_Game_Set packed{Game_Set_Files(1000)};
  Counting_Services services;
  Game_Set::Set_Services(&services);
  if (!packed.Is_Valid() || !Game_Set::Load_Or_Reuse("Quellvane Game Set\\Bench.gsf")) {
    state.SkipWithError(packed.Is_Valid() ? Game_Set::Get_Load_Error().c_str() : "the pack cannot be written");
    Game_Set::Set_Services(nullptr);
    return;
  }
  const int64_t loadedOnce = services.loaded;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Game_Set::Load_Or_Reuse("Quellvane Game Set\\Bench.gsf"));
  }
  if (services.loaded != loadedOnce) {
    state.SkipWithError("the game set was loaded again");
  }
  Game_Set::Unload();
  Game_Set::Set_Services(nullptr);
}
BENCHMARK(Reuse_Loaded_Game_Set);

// The reference: the one comparison of the requested path with the loaded
// root's, both held as strings.
void Compare_Root_Paths(benchmark::State &state) {
  const std::string loaded = "Quellvane Game Set\\Bench.gsf";
  for (auto _ : state) {
    const std::string requested = "Quellvane Game Set\\Bench.gsf";
    benchmark::DoNotOptimize(requested == loaded);
  }
}
BENCHMARK(Compare_Root_Paths);

}  // namespace

}  // namespace game_set_bench
