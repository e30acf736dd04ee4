// A game set of two plans read, at two sizes ten times apart: a plan of n
// waits and a plan of n lines each embedding it, whose tree of some n x n
// nodes is refused at its end. Each embedding line must cost the same
// however large the plan it names, so that ten times the lines take ten
// times as long. The reference reads as many lines that embed nothing.

#include "ai/AI_Kinds.h"
#include "bench/Bench_Game_Set_Folder.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/Game_Set.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace plan_reading_bench {

namespace {

const bool AI_KINDS_ADDED = (Add_AI_Kinds(), true);

// The plan "Body" of lines waits, and the plan "Many" of as many lines,
// each a wait or an embedding of "Body".
std::string Game_Set_Text(const int64_t lines, const bool embedding) {
  std::string text = "VERSION 3.1\nNAME \"Bench\"\nPLAN \"Body\"\n";
  for (int64_t i = 0; i < lines; ++i) {
    text += "\tWAIT_FOR CONSTANT 1\n";
  }
  text += "END_PLAN\nPLAN \"Many\"\n";
  for (int64_t i = 0; i < lines; ++i) {
    text += embedding ? "\tEMBEDDED_PLAN \"Body\"\n" : "\tWAIT_FOR CONSTANT 2\n";
  }
  return text + "END_PLAN\n";
}

// Reads the game set once an iteration; its warnings are kept off the
// bench's output.
void Read(benchmark::State &state, const bool embedding, const bool loads) {
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([](const std::string &) {});
  {
    const std::string text = Game_Set_Text(state.range(0), embedding);
    Bench_Game_Set_Folder folder("qv-plan-bench", text);
    for (auto _ : state) {
      Game_Set::Unload();
      if (Game_Set::Load_Or_Reuse("Quellvane Game Set\\Bench.gsf") != loads) {
        state.SkipWithError(loads ? "the plans did not load" : "the plans' tree was not refused");
        break;
      }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
  }
  Set_Diagnostic_Sink(previous);
}

void BM_Read_Plan_Of_Embedding_Lines(benchmark::State &state) { Read(state, true, false); }

// The reference: as many lines of plans, none of them embedding another.
void BM_Read_Plan_Of_Wait_Lines(benchmark::State &state) { Read(state, false, true); }

// 20000 lines should read in no more than twelve times the time of 2000.
BENCHMARK(BM_Read_Plan_Of_Embedding_Lines)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Plan_Of_Wait_Lines)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace plan_reading_bench
