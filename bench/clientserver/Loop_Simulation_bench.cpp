#include "clientserver/Loop_Simulation.h"

#include <benchmark/benchmark.h>

namespace {

// One simulated second per iteration of a server and a client in one
// process, with idle test objects: the cost of the loop itself, of the
// ticks walking the objects and of the frames, without game work.
void BM_Loop_Simulated_Second(benchmark::State &state) {
  Loop_Settings settings;
  settings.seconds = 1.0e6;
  settings.objects = static_cast<int32_t>(state.range(0));
  settings.idleObjects = true;
  Loop_Simulation simulation(settings);
  const uint32_t framesPerSecond = (1000 + settings.frameMilliseconds - 1) / settings.frameMilliseconds;
  for (auto _ : state) {
    for (uint32_t frame = 0; frame < framesPerSecond; ++frame) {
      simulation.Step();
    }
  }
}
BENCHMARK(BM_Loop_Simulated_Second)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
