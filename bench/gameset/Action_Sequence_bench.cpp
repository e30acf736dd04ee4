/*
 * Builds a game set as text, loads it from a temporary folder and times the same 10000 TRACE
 * actions run in three ways: from one flat sequence, through nested sequences, and by direct calls
 * on the flat sequence's actions. Each benchmark loads its own copy before the timed loop, so
 * writing and parsing the text stay out of the measurement. The differences between the three show
 * what the sequence machinery costs.
 */
#include "bench/Bench_Game_Set_Folder.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Action_Blueprint.h"
#include "gameset/Action_Sequence.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Game_Set.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace action_sequence_bench {

namespace {

constexpr int32_t ACTIONS = 10000;
// Three nested levels of ten runs each, and ten actions at the bottom.
constexpr int32_t FAN_OUT = 10;

std::string Repeated(const std::string &line, const int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    text += line;
  }
  return text;
}

// "Flat" holds the diagnostic actions one after another; "Nested" reaches
// as many through three levels of EXECUTE_SEQUENCE, ten runs at each.
std::string Bench_Game_Set() {
  std::string text = "VERSION 3.1\nOBJECT_FINDER_DEFINITION \"Self\"\n\tFINDER_SELF\nEND_OBJECT_FINDER_DEFINITION\n";
  text += "ACTION_SEQUENCE \"Flat\"\n" + Repeated("\tACTION TRACE \"step\"\n", ACTIONS) + "END_ACTION_SEQUENCE\n";
  const char *const levels[] = {"Nested", "Level 1", "Level 2", "Level 3"};
  // Stops at 3 because each block names levels[level + 1]; "Level 3" holds the TRACE lines and is
  // written separately below. One run of "Nested" makes 10 + 100 + 1000 = 1110 EXECUTE_SEQUENCE
  // calls to reach its 10 * 10 * 10 * 10 = 10000 actions.
  for (int32_t level = 0; level < 3; ++level) {
    text += std::string("ACTION_SEQUENCE \"") + levels[level] + "\"\n" +
            Repeated(std::string("\tACTION EXECUTE_SEQUENCE \"") + levels[level + 1] + "\" FINDER_SELF\n", FAN_OUT) +
            "END_ACTION_SEQUENCE\n";
  }
  text += "ACTION_SEQUENCE \"Level 3\"\n" + Repeated("\tACTION TRACE \"step\"\n", FAN_OUT) + "END_ACTION_SEQUENCE\n";
  return text;
}

// Needs a loaded game set and a name that Bench_Game_Set writes, since the lookup's result is
// dereferenced at once.
Action_Sequence_Blueprint &Sequence(const char *name) { return *Action_Sequence_Blueprint::Registry.Find_By_Name(name); }

void Run_Sequence(benchmark::State &state, const char *name) {
  const Bench_Game_Set_Folder gameSet("qv-action-bench", Bench_Game_Set());
  if (!gameSet.Is_Loaded()) {
    state.SkipWithError(Game_Set::Get_Load_Error().c_str());
    return;
  }
  Action_Sequence_Blueprint &sequence = Sequence(name);
  // Declared after gameSet, so it is destroyed before the set is unloaded.
  Server_Side_Object context(100);
  for (auto _ : state) {
    sequence.Execute(&context);
    benchmark::ClobberMemory();
  }
  // Counts only TRACE actions, so for "Nested" the cost of the 1110 EXECUTE_SEQUENCE calls is
  // spread over the 10000 items.
  state.SetItemsProcessed(state.iterations() * ACTIONS);
}

void Diagnostic_Actions_Flat(benchmark::State &state) { Run_Sequence(state, "Flat"); }
BENCHMARK(Diagnostic_Actions_Flat);

void Diagnostic_Actions_Through_Three_Levels(benchmark::State &state) { Run_Sequence(state, "Nested"); }
BENCHMARK(Diagnostic_Actions_Through_Three_Levels);

// The reference: the flat sequence's own actions called one after another,
// one virtual call each, without the sequence around them.
void Virtual_Calls_Of_The_Same_Actions(benchmark::State &state) {
  const Bench_Game_Set_Folder gameSet("qv-action-bench", Bench_Game_Set());
  if (!gameSet.Is_Loaded()) {
    state.SkipWithError(Game_Set::Get_Load_Error().c_str());
    return;
  }
  const Action_Sequence &actions = Sequence("Flat").Get_Actions();
  Server_Side_Object context(100);
  for (auto _ : state) {
    for (size_t i = 0; i < actions.Size(); ++i) {
      Action_Blueprint &action = actions.Get(i);
      // Makes the compiler produce the pointer on every step.
      benchmark::DoNotOptimize(&action);
      action.Execute(&context);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ACTIONS);
}
BENCHMARK(Virtual_Calls_Of_The_Same_Actions);

}  // namespace

}  // namespace action_sequence_bench
