#include "clientserver/CQuickObjectLookup.h"
#include "clientserver/Server_Spatial.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace cquickobjectlookup_bench {

namespace {

constexpr int32_t CLUSTERS = 20;
constexpr float MAP_WIDTH = 1280.0f;
constexpr int32_t SEARCH_DISTANCE = 25;

// objectCount objects in clusters spread evenly over the map, each cluster
// 20 units wide, the x values drawn from a fixed sequence so that every run
// has the same layout.
std::vector<std::unique_ptr<Server_Spatial>> Clustered(const int32_t objectCount) {
  std::vector<std::unique_ptr<Server_Spatial>> objects;
  uint32_t seed = 12345;
  for (int32_t i = 0; i < objectCount; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float spread = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 20.0f;
    const float centre = (static_cast<float>(i % CLUSTERS) + 0.5f) * (MAP_WIDTH / CLUSTERS);
    objects.push_back(std::make_unique<Server_Spatial>(i + 1));
    objects.back()->Set_Position(centre + spread - 10.0f, 0.0f, 0.0f, false);
  }
  return objects;
}

// Every object asks for its neighbours within the distance along x.
void Collect_Near_Over_Clusters(benchmark::State &state) {
  CQuickObjectLookup &lookup = CQuickObjectLookup::Instance();
  auto objects = Clustered(static_cast<int32_t>(state.range(0)));
  for (const auto &object : objects) {
    lookup.Add(*object);
  }
  std::vector<Server_Spatial *> found;
  found.reserve(objects.size());
  int64_t total = 0;
  for (auto _ : state) {
    for (const auto &object : objects) {
      lookup.Collect_Near(*object->Lookup_Entry(), SEARCH_DISTANCE, found);
      total += static_cast<int64_t>(found.size());
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
  lookup.Clear();
}

// The reference: the same questions answered by looking at every object.
void Brute_Force_Scan_Over_Clusters(benchmark::State &state) {
  auto objects = Clustered(static_cast<int32_t>(state.range(0)));
  std::vector<Server_Spatial *> found;
  found.reserve(objects.size());
  int64_t total = 0;
  const float distance = static_cast<float>(SEARCH_DISTANCE);
  for (auto _ : state) {
    for (const auto &object : objects) {
      found.clear();
      const float x = object->position.x;
      for (const auto &other : objects) {
        if (other.get() != object.get() && std::fabs(other->position.x - x) <= distance) {
          found.push_back(other.get());
        }
      }
      total += static_cast<int64_t>(found.size());
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}

// Each round moves every indexed object 3 units along x, back and forth
// over 96 units, so that some cross into the next strip; the lookup keeps
// their strips sorted.
void Set_Position_With_Rebucketing(benchmark::State &state) {
  CQuickObjectLookup &lookup = CQuickObjectLookup::Instance();
  auto objects = Clustered(static_cast<int32_t>(state.range(0)));
  for (const auto &object : objects) {
    lookup.Add(*object);
  }
  int32_t round = 0;
  for (auto _ : state) {
    const float step = (round++ / 32) % 2 == 0 ? 3.0f : -3.0f;
    for (const auto &object : objects) {
      object->Set_Position(object->position.x + step, 0.0f, 0.0f, false);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
  lookup.Clear();
}

// The reference: the same moves of objects outside the lookup.
void Set_Position_Without_Lookup(benchmark::State &state) {
  auto objects = Clustered(static_cast<int32_t>(state.range(0)));
  int32_t round = 0;
  for (auto _ : state) {
    const float step = (round++ / 32) % 2 == 0 ? 3.0f : -3.0f;
    for (const auto &object : objects) {
      object->Set_Position(object->position.x + step, 0.0f, 0.0f, false);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}

}  // namespace

BENCHMARK(Collect_Near_Over_Clusters)->Arg(500)->Arg(2000);
BENCHMARK(Brute_Force_Scan_Over_Clusters)->Arg(500)->Arg(2000);
BENCHMARK(Set_Position_With_Rebucketing)->Arg(2000);
BENCHMARK(Set_Position_Without_Lookup)->Arg(2000);

}  // namespace cquickobjectlookup_bench
