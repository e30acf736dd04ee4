#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/Game_file_manager.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Internal_Trigger.h"
#include "gameset/Internal_Trigger_Blueprint.h"
#include "tests/core/Memory_File.h"
#include "tests/core/Temp_Directory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace timer_trigger_bench {

namespace {

// The timers that one tick of a busy level tests: a task trigger on each of
// many performing objects.
constexpr int32_t TIMERS = 10000;
// One tick of the server clock.
constexpr float TICK_SECONDS = 0.05f;

std::unique_ptr<Internal_Trigger_Blueprint> Timer_Blueprint(const std::string &period) {
  const std::string text = "TRIGGER TIMER CONSTANT " + period + "\nEND_TRIGGER\n";
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Game_Set_Keyword_Table());
  parser.Next_Keyword();
  parser.Begin_Block(GSK_END_TRIGGER);
  return Trigger_create(parser);
}

// Trigger blueprints belong to a game set: an empty one, mounted from a
// temporary folder for the length of one benchmark.
class Empty_Game_Set {
 public:
  Empty_Game_Set() {
    root.Write("data.pmp/Quellvane Game Set/Bench.gsf", "VERSION 3.1\n");
    loaded = Game_file_manager::Start(root.Wide()) == Game_file_manager::MOUNTED &&
             Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Bench.gsf");
  }
  ~Empty_Game_Set() {
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }
  Empty_Game_Set(const Empty_Game_Set &) = delete;
  Empty_Game_Set &operator=(const Empty_Game_Set &) = delete;

  bool loaded = false;

 private:
  Temp_Directory root;
};

// The same state and test written out plainly over an array: what the
// triggers' dispatch and clock reads are measured against.
struct Plain_Timer {
  float period;
  float referenceTime;
};

int64_t Test_Plain_Timers(std::vector<Plain_Timer> &timers, const float now) {
  int64_t fired = 0;
  for (Plain_Timer &timer : timers) {
    float elapsed = now - timer.referenceTime;
    if (!(elapsed > timer.period)) {
      continue;
    }
    do {
      ++fired;
      elapsed -= timer.period;
    } while (elapsed > timer.period);
    timer.referenceTime = now - elapsed;
  }
  return fired;
}

// Every timer is tested once per tick; with the short period each fires
// twice a tick, with the long one none fires.
void Run_Triggers(benchmark::State &state, const std::string &period) {
  const Empty_Game_Set gameSet;
  const std::unique_ptr<Internal_Trigger_Blueprint> blueprint = gameSet.loaded ? Timer_Blueprint(period) : nullptr;
  if (blueprint == nullptr) {
    state.SkipWithError("the timer does not read");
    return;
  }
  Time_Manager &clock = Time_Manager::Server_Clock();
  clock.Set_Time(1.0f);
  Server_Side_Object object(100);
  std::vector<std::unique_ptr<Internal_Trigger>> timers;
  for (int32_t i = 0; i < TIMERS; ++i) {
    timers.push_back(blueprint->Create_Trigger(object));
  }
  float now = 1.0f;
  int64_t fired = 0;
  for (auto _ : state) {
    now += TICK_SECONDS;
    clock.Set_Time(now);
    for (const std::unique_ptr<Internal_Trigger> &timer : timers) {
      fired += timer->Test_And_Fire(object) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * TIMERS);
  clock.Reset();
}

void Run_Plain(benchmark::State &state, const float period) {
  std::vector<Plain_Timer> timers(TIMERS, Plain_Timer{period, 1.0f});
  float now = 1.0f;
  int64_t fired = 0;
  for (auto _ : state) {
    now += TICK_SECONDS;
    fired += Test_Plain_Timers(timers, now);
  }
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * TIMERS);
}

void BM_Timer_Triggers_Quiet(benchmark::State &state) { Run_Triggers(state, "1000"); }
void BM_Plain_Timers_Quiet(benchmark::State &state) { Run_Plain(state, 1000.0f); }
void BM_Timer_Triggers_Firing(benchmark::State &state) { Run_Triggers(state, "0.02"); }
void BM_Plain_Timers_Firing(benchmark::State &state) { Run_Plain(state, 0.02f); }

}  // namespace

BENCHMARK(BM_Timer_Triggers_Quiet);
BENCHMARK(BM_Plain_Timers_Quiet);
BENCHMARK(BM_Timer_Triggers_Firing);
BENCHMARK(BM_Plain_Timers_Firing);

}  // namespace timer_trigger_bench
