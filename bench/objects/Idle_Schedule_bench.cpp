// A level's units made and started, at two sizes ten times apart, each
// that fidgets booked into the idle schedule a random pause from now, as
// a level's load books them: ten times the units must cost no more than
// about ten times as much. The reference makes and starts as many units
// and books none, so that the difference is the schedule.

#include "bench/Bench_Game_Set_Folder.h"

#include "clientserver/Time_Manager.h"
#include "gameset/Character_Blueprint.h"
#include "objects/Idle_Animation_Schedule.h"
#include "objects/Server_Character.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace idle_schedule_bench {

namespace {

const char *const GAME_SET =
    "VERSION 3.1\nNAME \"Bench\"\nCHARACTER \"Shrub\"\n\tAVERAGE_IDLE_INTERVAL_AND_VARIATION 10 4\nEND_CHARACTER\n";

// The units go before the game set.
void Run(benchmark::State &state, const bool booked) {
  Bench_Game_Set_Folder folder("qv-idle-bench", GAME_SET);
  Character_Blueprint *const blueprint = Character_Blueprint::Registry.Find_By_Name("Shrub");
  if (!folder.Is_Loaded() || blueprint == nullptr) {
    state.SkipWithError("the bench's game set did not load");
    return;
  }
  Time_Manager::Server_Clock().Set_Time(1.0f);
  Idle_Animation_Schedule &schedule = Idle_Animation_Schedule::Instance();
  const int32_t count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    std::vector<std::unique_ptr<Server_Character>> units;
    units.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      units.push_back(std::make_unique<Server_Character>(i + 10, blueprint));
      units.back()->Start();
      if (booked) {
        schedule.Schedule_Idle(*units.back(), 1.0f + blueprint->Random_Idle_Interval());
      }
    }
    if (schedule.Booked().size() != (booked ? units.size() : 0u)) {
      state.SkipWithError("the schedule does not hold every unit booked");
      break;
    }
  }
  Time_Manager::Server_Clock().Reset();
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(state.range(0));
}

void BM_Start_And_Book_Idle_Units(benchmark::State &state) { Run(state, true); }

// The reference: as many units made and started, none booked.
void BM_Start_Unbooked_Units(benchmark::State &state) { Run(state, false); }

// 100000 units should start and book in no more than twelve times the time
// of 10000.
BENCHMARK(BM_Start_And_Book_Idle_Units)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start_Unbooked_Units)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace idle_schedule_bench
