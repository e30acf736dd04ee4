#include "core/Game_file_manager.h"
#include "gameset/Game_Set.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A game set of blueprintCount blocks of five kinds, each with a short body,
// in a root file and four linked files, written below a fresh folder whose
// data the file manager then mounts.
class Generated_Game_Set {
 public:
  explicit Generated_Game_Set(const int32_t blueprintCount) {
    std::string folderTemplate = (std::filesystem::temp_directory_path() / "qv-gameset-bench-XXXXXX").string();
    folder = mkdtemp(folderTemplate.data());
    const std::filesystem::path gameSet = folder / "data.pmp" / "Quellvane Game Set";
    std::filesystem::create_directories(gameSet);
    const char *const kinds[] = {"CHARACTER", "BUILDING", "ORDER", "TASK", "COMMAND"};
    std::string root = "VERSION 3.1\nNAME \"Generated\"\n";
    for (int32_t file = 0; file < 4; ++file) {
      const std::string name = "Part " + std::to_string(file) + ".gsf";
      root += "LINK_GAME_SET \"" + name + "\"\n";
      std::string text = "VERSION 3.1\n";
      for (int32_t i = file; i < blueprintCount; i += 4) {
        const std::string kind = kinds[i % 5];
        text += kind + " \"Generated " + std::to_string(i) + "\"\n\tBLUEPRINT_TOOLTIP TIP_" + std::to_string(i) +
                "\n\tUNKNOWN_WORD 1 2 3\nEND_" + kind + "\n\n";
      }
      std::ofstream(gameSet / name, std::ios::binary) << text;
    }
    std::ofstream(gameSet / "Generated.gsf", std::ios::binary) << root;
    Game_file_manager::Start(folder.wstring());
  }
  ~Generated_Game_Set() {
    Game_Set::Unload();
    Delete_Game_File_Manager();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

 private:
  std::filesystem::path folder;
};

void Load_Generated_Game_Set(benchmark::State &state) {
  const Generated_Game_Set generated(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    Game_Set::Unload();
    const bool loaded = Game_Set::Load_Or_Reuse("Quellvane Game Set\\Generated.gsf");
    benchmark::DoNotOptimize(loaded);
    if (!loaded) {
      state.SkipWithError(Game_Set::Get_Load_Error().c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Load_Generated_Game_Set)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The second request for a loaded root is one comparison of paths.
void Reuse_Loaded_Game_Set(benchmark::State &state) {
  const Generated_Game_Set generated(5000);
  Game_Set::Load_Or_Reuse("Quellvane Game Set\\Generated.gsf");
  for (auto _ : state) {
    benchmark::DoNotOptimize(Game_Set::Load_Or_Reuse("Quellvane Game Set\\Generated.gsf"));
  }
}
BENCHMARK(Reuse_Loaded_Game_Set);

}  // namespace
