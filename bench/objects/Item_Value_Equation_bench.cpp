/*
 * Measures what it costs to read an object's item through a game-set equation, set against reading
 * the same item directly from the object. Both benchmarks build their own game set and crate
 * outside the timed loop, then add up a million reads in each iteration.
 */
#include "Bench_Models.h"
#include "bench/Bench_Game_Set_Folder.h"

#include "gameset/Equation_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Container_Blueprint.h"
#include "objects/Server_Container.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace item_value_equation_bench {

namespace {

constexpr int32_t EVALUATIONS = 1000000;

// A game set of one container kind that starts with gold, and an equation that
// reads the gold of the object it is evaluated for.
class Bench_Game_Set {
 public:
  // The members below are initialised before this body runs, so the folder has been set up by the
  // time the registries are searched by name.
  Bench_Game_Set() {
    gold = Item_Declaration_Registry::Find_Item_Index("Gold");
    equation = Equation_Blueprint::Registry.Find_By_Name("Gold Of Self");
    crate = std::make_unique<Server_Container>(10, Container_Blueprint::Registry.Find_By_Name("Crate"));
  }

  Bench_Models models;
  // It is handed the address of models, so models must stay declared above it. Destruction runs in
  // reverse order: the crate goes first, then the folder, then models.
  Bench_Game_Set_Folder folder{"qv-item-value-bench",
                               "VERSION 3.1\nDECLARE_ITEM \"Gold\"\n"
                               "OBJECT_FINDER_DEFINITION \"Self\"\n\tFINDER_SELF\nEND_OBJECT_FINDER_DEFINITION\n"
                               "EQUATION \"Gold Of Self\"\n\tENODE ITEM_VALUE \"Gold\" FINDER_SELF\nEND_EQUATION\n"
                               "CONTAINER \"Crate\"\n\tSTARTS_WITH_ITEM \"Gold\" 7\nEND_CONTAINER\n",
                               {},
                               &models};
  int16_t gold = -1;
  const Equation_Blueprint *equation = nullptr;
  std::unique_ptr<Server_Container> crate;
};

void BM_Item_Value_Equation(benchmark::State &state) {
  Bench_Game_Set set;
  // The crate starts with 7 gold, so any other result means that the equation or the container was
  // not read as written. The exact comparison works because a float holds 7 exactly.
  if (set.equation == nullptr || set.equation->Evaluate_Server(*set.crate) != 7.0f) {
    state.SkipWithError("the bench game set did not load");
    return;
  }
  for (auto _ : state) {
    // A million reads of 7 add up to 7000000, below 16777216, so each partial sum is still an
    // exact float.
    float sum = 0.0f;
    for (int32_t i = 0; i < EVALUATIONS; ++i) {
      sum += set.equation->Evaluate_Server(*set.crate);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * EVALUATIONS);
}
BENCHMARK(BM_Item_Value_Equation)->Unit(benchmark::kMillisecond);

// The reference: the same item read straight from the object.
void BM_Direct_Item_Read(benchmark::State &state) {
  Bench_Game_Set set;
  for (auto _ : state) {
    float sum = 0.0f;
    for (int32_t i = 0; i < EVALUATIONS; ++i) {
      // Passing the pointer through here in each turn keeps the compiler from reading the item
      // once and reusing the value for the whole loop.
      benchmark::DoNotOptimize(set.crate.get());
      sum += set.crate->Get_Item(set.gold);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * EVALUATIONS);
}
BENCHMARK(BM_Direct_Item_Read)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace item_value_equation_bench
