/*
 * Times two kinds of game set definition, a radius finder and a distance equation, each beside
 * plain C++ that computes the same thing. The finder and its brute-force scan work on the same
 * scattered objects, the equation and its vector arithmetic on the same two positions. The
 * definitions come from a small game set text that must be loaded before they are looked up by
 * name. Objects have to be in the shared lookup before the finder is asked, and all of this setup
 * stays outside the timed loops.
 */
#include "bench/Bench_Game_Set_Folder.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "behaviour/Behaviour_Kinds.h"
#include "clientserver/CQuickObjectLookup.h"
#include "clientserver/Server_Spatial.h"
#include "players/Game_Finder_Sources.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace expressions_bench {

namespace {

constexpr int32_t OBJECTS = 2000;
// Must equal the constant 10 of the finder "Near" in the text below, or the scan and the finder
// would look for different neighbours.
constexpr float RADIUS = 10.0f;
// 2000 objects over a 400 by 400 square: about six within ten units of each.
constexpr float SIDE = 400.0f;

// The game set below asks distances, an operand the program adds where it
// starts.
const bool BEHAVIOUR_KINDS_ADDED = (Add_Behaviour_Kinds(), true);

const char *const GAME_SET =
    "VERSION 3.1\n"
    "OBJECT_FINDER_DEFINITION \"Self\"\n\tFINDER_SELF\nEND_OBJECT_FINDER_DEFINITION\n"
    "OBJECT_FINDER_DEFINITION \"Controller\"\n\tFINDER_CONTROLLER\nEND_OBJECT_FINDER_DEFINITION\n"
    "OBJECT_FINDER_DEFINITION \"Near\"\n\tFINDER_METRE_RADIUS CONSTANT 10\nEND_OBJECT_FINDER_DEFINITION\n"
    "EQUATION \"Apart\"\n\tENODE DISTANCE_BETWEEN 3D FINDER_SELF FINDER_CONTROLLER\nEND_EQUATION\n";

// The objects at places drawn from a fixed sequence, every run alike.
std::vector<std::unique_ptr<Server_Spatial>> Scattered() {
  std::vector<std::unique_ptr<Server_Spatial>> objects;
  uint32_t seed = 12345;
  const auto next = [&seed] {
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. The top 24 bits fit a
    // float exactly and give a fraction below 1: a seed of 0x80000000 yields 0.5 and so the
    // coordinate 200.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * SIDE;
  };
  for (int32_t i = 0; i < OBJECTS; ++i) {
    objects.push_back(std::make_unique<Server_Spatial>(i + 1));
    // Drawn in its own statement so that x always precedes z; as two arguments of one call their
    // order would be unspecified.
    const float x = next();
    objects.back()->Set_Position(x, 0.0f, next(), false);
  }
  return objects;
}

// Every object asks the radius finder for its neighbours, through the
// object lookup.
void Metre_Radius_Over_Indexed_Objects(benchmark::State &state) {
  const Bench_Game_Set_Folder gameSet("qv-expressions", GAME_SET);
  const Game_Finder_Sources sources([] { return nullptr; }, [] { return nullptr; });
  const Object_Finder_Blueprint *const near = Object_Finder_Blueprint::Registry.Find_By_Name("Near");
  if (!gameSet.Is_Loaded() || near == nullptr) {
    state.SkipWithError("the bench game set did not load");
    return;
  }
  auto objects = Scattered();
  for (const auto &object : objects) {
    CQuickObjectLookup::Instance().Add(*object);
  }
  int64_t total = 0;
  for (auto _ : state) {
    for (const auto &object : objects) {
      // A new list for each query, so results do not pile up; the scan below pays for the same
      // construction.
      Server_Finder_Result_List found;
      near->Find_Server(*object, found);
      total += static_cast<int64_t>(found.size());
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * OBJECTS);
  // The lookup outlives this function, which the library may run several times while it settles on
  // an iteration count. Emptying it keeps those runs from adding to each other's objects.
  CQuickObjectLookup::Instance().Clear();
}

// The reference: the same neighbours found by measuring every object.
void Brute_Force_Radius_Scan(benchmark::State &state) {
  auto objects = Scattered();
  int64_t total = 0;
  // Comparing squares spares a square root per pair. An offset of (6, 0, 8) gives 36 + 64 = 100
  // and still counts as within reach.
  const float reach = RADIUS * RADIUS;
  for (auto _ : state) {
    for (const auto &object : objects) {
      Server_Finder_Result_List found;
      const Vec3<float> &centre = object->position;
      for (const auto &other : objects) {
        const Vec3<float> d{other->position.x - centre.x, other->position.y - centre.y,
                            other->position.z - centre.z};
        // Every iteration tests 2000 * 2000 = 4,000,000 pairs; the cheap identity test comes first
        // and keeps an object from being its own neighbour.
        if (other != object && Finder_Admission::Is_Live(*other) && d.Dot(d) <= reach) {
          found.push_back(other.get());
        }
      }
      total += static_cast<int64_t>(found.size());
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * OBJECTS);
}

constexpr int32_t DISTANCES = 1000000;

// DISTANCE_BETWEEN from an object to its controller, a million times.
void Distance_Between_Equation(benchmark::State &state) {
  const Bench_Game_Set_Folder gameSet("qv-expressions", GAME_SET);
  const Equation_Blueprint *const apart = Equation_Blueprint::Registry.Find_By_Name("Apart");
  if (!gameSet.Is_Loaded() || apart == nullptr) {
    state.SkipWithError("the bench game set did not load");
    return;
  }
  Server_Spatial object(1);
  Server_Spatial controller(2);
  object.Set_Position(3.0f, 4.0f, 5.0f, false);
  // The positions differ by (3, 4, 12), so each evaluation measures a distance of 13.
  controller.Set_Position(6.0f, 8.0f, 17.0f, false);
  object.Set_Controller(&controller);
  float sum = 0.0f;
  for (auto _ : state) {
    for (int32_t i = 0; i < DISTANCES; ++i) {
      sum += apart->Evaluate_Server(object);
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * DISTANCES);
  // controller is declared after object and so destroyed before it; the link is undone while both
  // still exist.
  object.Release_From_Controller();
}

// The reference: the same distance from the two positions, a million times.
void Distance_By_Vector_Arithmetic(benchmark::State &state) {
  Server_Spatial object(1);
  Server_Spatial controller(2);
  object.Set_Position(3.0f, 4.0f, 5.0f, false);
  controller.Set_Position(6.0f, 8.0f, 17.0f, false);
  float sum = 0.0f;
  for (auto _ : state) {
    for (int32_t i = 0; i < DISTANCES; ++i) {
      // Forces the position to be read again on each pass; otherwise the compiler could compute
      // the unchanging length once and move it out of the loop.
      benchmark::DoNotOptimize(&controller.position);
      const Vec3<float> &a = object.position;
      const Vec3<float> &b = controller.position;
      sum += Vec3<float>{b.x - a.x, b.y - a.y, b.z - a.z}.Length();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * DISTANCES);
}

}  // namespace

BENCHMARK(Metre_Radius_Over_Indexed_Objects)->Unit(benchmark::kMillisecond);
BENCHMARK(Brute_Force_Radius_Scan)->Unit(benchmark::kMillisecond);
// An iteration is a million evaluations, so a time in milliseconds reads directly as nanoseconds
// per evaluation.
BENCHMARK(Distance_Between_Equation)->Unit(benchmark::kMillisecond);
BENCHMARK(Distance_By_Vector_Arithmetic)->Unit(benchmark::kMillisecond);

}  // namespace expressions_bench
