#include "bench/Bench_Temp_Folder.h"
#include "core/Game_file_manager.h"
#include "core/Keyword_Table.h"
#include "core/Random_access_file.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace text_file_parser_bench {

namespace {

constexpr size_t FILE_BYTES = 5 * 1024 * 1024;
// Every id of the game set lies below this.
constexpr int32_t LARGEST_ID = 65535;

// Every word of the game set's vocabulary, the largest table of the game.
std::vector<std::string> Game_Set_Words() {
  const Keyword_Table &table = Game_Set_Keyword_Table();
  std::vector<std::string> words;
  for (int32_t id = 0; id <= LARGEST_ID; ++id) {
    if (const char *const word = table.Get_Text(id)) {
      words.emplace_back(word);
    }
  }
  return words;
}

// A data root holding one game-set-like file of about 5 MB whose keyword
// lines use every word of the vocabulary in turn, with integers, floats,
// quoted names and comments; one line in eight begins with a word that no
// table knows, as a misspelt or foreign keyword would.
class Bench_Data_Root {
 public:
  Bench_Data_Root() {
    if (!folder.Is_Made()) {
      return;
    }
    const std::filesystem::path &root = folder.Path();
    std::filesystem::create_directory(root / "data.pmp");
    std::ofstream out(root / "data.pmp" / "game_set.gsf", std::ios::binary);
    const std::vector<std::string> words = Game_Set_Words();
    wordCount = words.size();
    for (size_t written = 0, line = 0; written < FILE_BYTES; ++line) {
      const std::string &word = words[(line * 7919) % words.size()];
      std::string text = "\t";
      if (line % 8 == 7) {
        text += "UNKNOWN_" + word + " 1\n";
      } else if (line % 16 == 3) {
        text += "// " + word + " is described below\n";
      } else {
        text += word + " " + std::to_string(line % 500) + " " + std::to_string(line % 97) + ".25 \"Name " +
                std::to_string(line) + "\" /* note */\n";
      }
      out << text;
      written += text.size();
    }
    out.close();
    size = std::filesystem::file_size(root / "data.pmp" / "game_set.gsf");
    mounted = Game_file_manager::Start(root.wstring()) == Game_file_manager::MOUNTED;
  }
  ~Bench_Data_Root() {
    Delete_Game_File_Manager();
  }

  Bench_Temp_Folder folder{"qv-bench"};
  size_t size = 0;
  size_t wordCount = 0;
  bool mounted = false;
};

Bench_Data_Root &Data() {
  static Bench_Data_Root data;
  return data;
}

bool Ready(benchmark::State &state) {
  if (!Data().mounted) {
    state.SkipWithError("the benchmark's data root could not be mounted");
    return false;
  }
  state.counters["words"] = static_cast<double>(Data().wordCount);
  return true;
}

// Throughput of reading a whole keyworded file with the game set's table:
// opening and mapping it, every line, the lookup of its first word, and the
// values of each keyword line.
void BM_Parse_Keyworded_File(benchmark::State &state) {
  if (!Ready(state)) {
    return;
  }
  for (auto _ : state) {
    Text_File_Parser parser(std::wstring(L"game_set.gsf"), &Game_Set_Keyword_Table(), false);
    int64_t checksum = 0;
    while (parser.Next_Keyword()) {
      int32_t integer = 0;
      float real = 0.0f;
      parser.Read_Int(integer, CONSUME);
      parser.Read_Float(real, CONSUME);
      checksum += parser.Get_Keyword() + integer + static_cast<int64_t>(real);
      for (const char *word = parser.Read_Token(); *word != '\0'; word = parser.Read_Token()) {
        checksum += word[0];
      }
    }
    benchmark::DoNotOptimize(checksum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Data().size));
}
BENCHMARK(BM_Parse_Keyworded_File)->Unit(benchmark::kMillisecond);

// The reference: the same file opened and mapped the same way and cut into
// lines with memchr, each line's first byte summed. What the reader costs
// beyond this is its own: copying lines, cutting words, looking keywords up
// and converting numbers.
void BM_Split_Lines_Reference(benchmark::State &state) {
  if (!Ready(state)) {
    return;
  }
  for (auto _ : state) {
    Random_access_file file;
    if (!file.Open(L"game_set.gsf", false)) {
      state.SkipWithError("the file cannot be opened");
      break;
    }
    const std::span<const uint8_t> data = file.Get_Data();
    const uint8_t *cursor = data.data();
    const uint8_t *const end = cursor + data.size();
    int64_t checksum = 0;
    while (cursor < end) {
      checksum += *cursor;
      const void *const found = std::memchr(cursor, '\n', static_cast<size_t>(end - cursor));
      cursor = found != nullptr ? static_cast<const uint8_t *>(found) + 1 : end;
    }
    benchmark::DoNotOptimize(checksum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Data().size));
}
BENCHMARK(BM_Split_Lines_Reference)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace text_file_parser_bench
