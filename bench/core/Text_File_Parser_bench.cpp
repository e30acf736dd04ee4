#include "core/Game_file_manager.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

enum Bench_Keyword : int32_t { UNIT = 1, END_UNIT, NAME, HEALTH, POSITION, COST, TAGS };

const Keyword_Table &Bench_Table() {
  static const Keyword_Table table = {{UNIT, "UNIT"}, {END_UNIT, "END_UNIT"}, {NAME, "NAME"}, {HEALTH, "HEALTH"},
                                      {POSITION, "POSITION"}, {COST, "COST"}, {TAGS, "TAGS"}};
  return table;
}

constexpr size_t FILE_BYTES = 5 * 1024 * 1024;

// A data root holding one game-set-like file of about 5 MB: unit blocks of
// keyword lines with integers, floats, quoted names, words and comments.
class Bench_Data_Root {
 public:
  Bench_Data_Root() {
    std::string templateName = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
    root = mkdtemp(templateName.data());
    std::filesystem::create_directory(root / "data.pmp");
    std::ofstream out(root / "data.pmp" / "units.txt", std::ios::binary);
    for (size_t written = 0, unit = 0; written < FILE_BYTES; ++unit) {
      const std::string block = "UNIT\n    // unit " + std::to_string(unit) + "\n    NAME \"Spearman " +
                                std::to_string(unit) + "\"\n    HEALTH " + std::to_string(100 + unit % 50) +
                                "\n    POSITION " + std::to_string(unit % 640) + ".25 0.5 -" +
                                std::to_string(unit % 97) + ".125\n    COST 25 10 0 /* gold wood stone */\n" +
                                "    TAGS Infantry Melee Cheap\nEND_UNIT\n\n";
      out << block;
      written += block.size();
    }
    out.close();
    size = std::filesystem::file_size(root / "data.pmp" / "units.txt");
    mounted = Game_file_manager::Start(root.wstring()) == Game_file_manager::MOUNTED;
  }
  ~Bench_Data_Root() {
    Delete_Game_File_Manager();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  std::filesystem::path root;
  size_t size = 0;
  bool mounted = false;
};

void Read_Unit(Text_File_Parser &parser, int64_t &checksum) {
  parser.Begin_Block(END_UNIT);
  std::string name;
  while (parser.Next_Keyword()) {
    int32_t integer = 0;
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        parser.End_Block();
        return;
      case NAME:
        parser.Read_Quoted_String(name, CONSUME);
        checksum += static_cast<int64_t>(name.size());
        break;
      case HEALTH:
        parser.Read_Int(integer, CONSUME);
        checksum += integer;
        break;
      case POSITION: {
        Vec3<float> position = {};
        parser.Read_Vec3(position, CONSUME);
        checksum += static_cast<int64_t>(position.x);
        break;
      }
      case COST:
        for (int i = 0; i < 3; ++i) {
          parser.Read_Int(integer, CONSUME);
          checksum += integer;
        }
        break;
      case TAGS:
        for (const char *tag = parser.Read_Token(); *tag != '\0'; tag = parser.Read_Token()) {
          checksum += tag[0];
        }
        break;
      default:
        break;
    }
  }
}

// Throughput of reading a whole keyworded file: opening and mapping it
// through the file manager, then every keyword line and its values.
void BM_Parse_Keyworded_File(benchmark::State &state) {
  static Bench_Data_Root data;
  if (!data.mounted) {
    state.SkipWithError("the benchmark's data root could not be mounted");
    return;
  }
  for (auto _ : state) {
    Text_File_Parser parser(std::wstring(L"units.txt"), &Bench_Table(), false);
    int64_t checksum = 0;
    while (parser.Next_Keyword()) {
      if (parser.Get_Keyword() == UNIT) {
        Read_Unit(parser, checksum);
      }
    }
    benchmark::DoNotOptimize(checksum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size));
}
BENCHMARK(BM_Parse_Keyworded_File)->Unit(benchmark::kMillisecond);

}  // namespace
