// Objects placed on one game tile and taken off again, at two crowds ten
// times apart, beside a plain list that appends and erases the same
// objects at places it remembers: placing and taking off that find their
// object without walking the tile cost ten times as much for ten times
// the objects.

#include "clientserver/Network_Aware_Object.h"
#include "terrain/Landscape_Tile.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace tile_occupancy_bench {

namespace {

// The objects, and the order they leave in: every seventh of the arrivals
// in turn, so that departures come from all over the tile.
struct Crowd {
  explicit Crowd(const int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
      objects.push_back(std::make_unique<Network_Aware_Object>(static_cast<int32_t>(100 + i)));
    }
    for (size_t start = 0; start < 7; ++start) {
      for (size_t i = start; i < objects.size(); i += 7) {
        leaving.push_back(i);
      }
    }
  }
  std::vector<std::unique_ptr<Network_Aware_Object>> objects;
  std::vector<size_t> leaving;
};

void BM_Place_And_Take_Off_One_Tile(benchmark::State &state) {
  const Crowd crowd(state.range(0));
  for (auto _ : state) {
    Landscape_Tile tile;
    for (const auto &object : crowd.objects) {
      tile.Add_Occupant(object.get());
    }
    for (const size_t i : crowd.leaving) {
      tile.Remove_Occupant(crowd.objects[i].get());
    }
    benchmark::DoNotOptimize(tile.Occupants().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

// The reference: the same appends and erasures on a plain list, each
// object's place remembered as it arrives.
void BM_Append_And_Erase_Plain_List(benchmark::State &state) {
  const Crowd crowd(state.range(0));
  std::vector<std::list<Network_Aware_Object *>::iterator> places(crowd.objects.size());
  for (auto _ : state) {
    std::list<Network_Aware_Object *> list;
    for (size_t i = 0; i < crowd.objects.size(); ++i) {
      places[i] = list.insert(list.end(), crowd.objects[i].get());
    }
    for (const size_t i : crowd.leaving) {
      list.erase(places[i]);
    }
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

// 3000 objects should cost no more than about ten times 300.
BENCHMARK(BM_Place_And_Take_Off_One_Tile)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Append_And_Erase_Plain_List)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tile_occupancy_bench
