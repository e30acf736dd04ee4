// One frame's flush of 500 requests from 20 sources (each its own blueprint
// and tag, so 20 merged records), beside a plain pass that files the same
// 500 requests into the same two-level map and walks it. What the flush
// adds (resolving each record's sound, handing it to the device, which
// starts it on a channel) should keep it within three times the pass.

#include "bench/Bench_Temp_Folder.h"
#include "core/Game_file_manager.h"
#include "interface/Game_Sound_Manager.h"
#include "sound/Sound_Frame_Clock.h"
#include "sound/Sound_Handle.h"
#include "sound/Sound_Output.h"
#include "sound/Sound_Source_Link.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace request_flush_bench {

namespace {

constexpr int32_t REQUESTS = 500;
constexpr int32_t SOURCES = 20;

// A data folder holding one short sound, made for the run and removed after.
class Sound_Data_Folder {
 public:
  Sound_Data_Folder() {
    if (!temp.Is_Made()) {
      return;
    }
    std::error_code error;
    std::filesystem::create_directories(temp.Path() / "data.pmp", error);
    // 100 ms of 16-bit mono silence at 22,050 Hz.
    const uint32_t data = 4410;
    std::string file = "RIFF";
    const auto put = [&file](uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) {
        file += static_cast<char>((value >> (8 * i)) & 0xFF);
      }
    };
    put(36 + data, 4);
    file += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    file += "data";
    put(data, 4);
    file += std::string(data, '\0');
    std::ofstream(temp.Path() / "data.pmp" / "tick.wav", std::ios::binary) << file;
  }
  bool Mount() const {
    return temp.Is_Made() && Game_file_manager::Start(temp.Path().wstring()) == Game_file_manager::MOUNTED;
  }

 private:
  Bench_Temp_Folder temp{"qv-sound-bench"};
};

void Flush_500_Requests_Of_20_Sources(benchmark::State &state) {
  Sound_Data_Folder folder;
  if (!folder.Mount()) {
    state.SkipWithError("the data folder does not mount");
    return;
  }
  Sound_Frame_Clock clock;
  // The records still playing point back at the links: the links outlive
  // the manager.
  std::vector<Sound_Source_Link> links(REQUESTS);
  {
    Game_Sound_Manager manager(0, 0);
    manager.Set_Hooks(Game_Sound_Manager::Game_Hooks{});
    Sound_Handle *const handle =
        manager.Initialise(Sound_Output{true, "", &clock}) ? manager.Get_Sound_Handle("tick.wav") : nullptr;
    if (handle == nullptr) {
      state.SkipWithError("no sound manager with a sound");
    } else {
      for (Sound_Source_Link &link : links) {
        link.selected = handle;
      }
      for (auto _ : state) {
        for (int32_t i = 0; i < REQUESTS; ++i) {
          manager.Add_Source(i % SOURCES, links[static_cast<size_t>(i)], false);
        }
        manager.Update();
      }
    }
  }
  Delete_Game_File_Manager();
}
BENCHMARK(Flush_500_Requests_Of_20_Sources)->Unit(benchmark::kMicrosecond);

void Reference_Pass_Over_500_Requests(benchmark::State &state) {
  struct Request {
    int32_t tag;
    int32_t count;
    std::vector<const void *> links;
  };
  std::vector<int32_t> sources(REQUESTS);
  for (auto _ : state) {
    std::map<uint32_t, std::map<int32_t, std::list<Request>>> registry;
    for (int32_t i = 0; i < REQUESTS; ++i) {
      std::list<Request> &list = registry[0xFFFFFFFFu][i % SOURCES];
      if (list.empty()) {
        list.push_back(Request{i % SOURCES, 0, {}});
      }
      ++list.front().count;
      list.front().links.push_back(&sources[static_cast<size_t>(i)]);
    }
    int64_t heard = 0;
    for (const auto &[key, tags] : registry) {
      for (const auto &[tag, list] : tags) {
        for (const Request &request : list) {
          heard += request.count + key + tag;
        }
      }
    }
    benchmark::DoNotOptimize(heard);
  }
}
BENCHMARK(Reference_Pass_Over_500_Requests)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace request_flush_bench
