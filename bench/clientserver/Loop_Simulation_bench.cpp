#include "clientserver/Loop_Simulation.h"

#include <benchmark/benchmark.h>

namespace {

// One simulated second per iteration of a server and a client in one
// process with range(0) test objects: the cost of the loop itself, of the
// ticks walking the objects and of the frames, without game work. Idle
// objects (range(1) = 1) send nothing; the others send their state every
// tick and their twins answer each update, as moving units do.
void BM_Loop_Simulated_Second(benchmark::State &state) {
  Loop_Settings settings;
  settings.seconds = 1.0e6;
  settings.objects = static_cast<int32_t>(state.range(0));
  settings.idleObjects = state.range(1) != 0;
  Loop_Simulation simulation(settings);
  const uint32_t framesPerSecond = (1000 + settings.frameMilliseconds - 1) / settings.frameMilliseconds;
  for (auto _ : state) {
    for (uint32_t frame = 0; frame < framesPerSecond; ++frame) {
      simulation.Step();
    }
  }
  const Loop_Reading reading = simulation.Read();
  state.counters["updates_per_second"] =
      benchmark::Counter(reading.updatesPlayed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Loop_Simulated_Second)
    ->ArgNames({"objects", "idle"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
