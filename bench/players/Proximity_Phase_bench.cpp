/*
 * Times the refresh of what soldiers see against a plain test of every pair, on the same scattered
 * army. Each round takes one phase's bodies and then steps to the next phase, and neither loop
 * sets a position, so the work repeats over one layout. The second benchmark compares its sets
 * with those recorded while the army was built, so it needs that first refresh to have run.
 */
#include "bench/objects/Bench_Models.h"
#include "bench/Bench_Game_Set_Folder.h"

#include "clientserver/Time_Manager.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Player_Blueprint.h"
#include "clientserver/CQuickObjectLookup.h"
#include "objects/Server_Character.h"
#include "objects/Sight_Proximity.h"
#include "players/Server_Player.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace proximity_phase_bench {

namespace {

constexpr int32_t BODIES = 2000;
// A 1280-unit square map, as a 256-tile one.
constexpr float MAP_UNITS = 1280.0f;

// Two sides of soldiers that see 3 tiles (15 units) far, spread over the
// map, started as a level starts them and each seeing what is in range.
class Bench_Army {
 public:
  Bench_Army() {
    Time_Manager::Server_Clock().Set_Time(1.0f);
    Player_Blueprint *const side = Player_Blueprint::Registry.Find_By_Name("Side");
    sides[0] = std::make_unique<Server_Player>(1, side);
    sides[1] = std::make_unique<Server_Player>(2, side);
    Character_Blueprint *const soldier = Character_Blueprint::Registry.Find_By_Name("Soldier");
    uint32_t seed = 777;
    for (int32_t i = 0; i < BODIES; ++i) {
      auto body = std::make_unique<Server_Character>(i + 10, soldier);
      // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives both benchmarks the same
      // layout. The first step makes 2307240148, whose upper 24 bits divided by 16777216 are about
      // 0.537, an x of about 687.6.
      seed = seed * 1664525u + 1013904223u;
      const float x = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * MAP_UNITS;
      seed = seed * 1664525u + 1013904223u;
      const float z = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * MAP_UNITS;
      body->Set_Owner(sides[static_cast<size_t>(i % 2)].get());
      body->Set_Position(x, 0.0f, z, false);
      body->Add_Blueprint_Reactions();
      body->Start();
      bodies.push_back(std::move(body));
    }
    // This is a separate pass, since a body refreshed while the army was still being placed would
    // miss the ones added after it.
    for (const auto &body : bodies) {
      Sight_Proximity::Update_Proximity(*body);
    }
  }
  ~Bench_Army() {
    // The bodies go before the players set as their owners, and the shared lookup and clock are
    // put back for the next army.
    bodies.clear();
    sides = {};
    CQuickObjectLookup::Instance().Clear();
    Time_Manager::Server_Clock().Reset();
  }

  std::vector<std::unique_ptr<Server_Character>> bodies;

 private:
  // Declared before the folder, whose initialiser takes its address.
  Bench_Models models{1000};
  Bench_Game_Set_Folder folder{"qv-proximity-bench",
                               "VERSION 3.1\nNAME \"Bench\"\nDECLARE_ITEM \"Actual Sight Range\"\n"
                               "EQUATION \"Three\"\n\tENODE CONSTANT 3\nEND_EQUATION\n"
                               "CHARACTER \"Soldier\" \"Soldier\\\"\n\tGENERATE_SIGHT_RANGE_EVENTS\n\tRECEIVE_SIGHT_RANGE_EVENTS\n"
                               "\tSIGHT_RANGE_EQUATION \"Three\"\nEND_CHARACTER\nPLAYER \"Side\"\nEND_PLAYER\n",
                               {"Soldier/Default.Anim3"},
                               &models};
  std::array<std::unique_ptr<Server_Player>, 2> sides;
};

// One phase's refresh: a quarter of the bodies, each gathering through the
// x strips and walking its set against what it saw.
void Proximity_Phase(benchmark::State &state) {
  Bench_Army army;
  size_t phase = 0;
  for (auto _ : state) {
    // Phase 1 takes bodies 1, 5, 9 and so on; as the sides alternate by index, one round's
    // observers all belong to the same side.
    for (size_t i = phase; i < army.bodies.size(); i += Sight_Proximity::PHASES) {
      Sight_Proximity::Update_Proximity(*army.bodies[i]);
    }
    phase = (phase + 1) % Sight_Proximity::PHASES;
  }
  state.SetItemsProcessed(state.iterations() * BODIES / Sight_Proximity::PHASES);
}

// The reference: the same bodies gathering the same sets by testing every
// other body in the same order of tests, then comparing with what each saw
// as the refresh does.
void Proximity_Phase_Brute_Force(benchmark::State &state) {
  Bench_Army army;
  size_t phase = 0;
  Sight_Proximity::Object_Set now;
  size_t unchanged = 0;
  for (auto _ : state) {
    for (size_t i = phase; i < army.bodies.size(); i += Sight_Proximity::PHASES) {
      Server_Character &observer = *army.bodies[i];
      now.clear();
      // Three tiles give 15 units, and squared distances are held against 225 to spare a root: a
      // body 9 away in x and 12 in z is just in range.
      const float radius = static_cast<float>(observer.Sight_Range()) * Sight_Proximity::TILE_UNITS;
      for (const auto &other : army.bodies) {
        const float dx = other->position.x - observer.position.x;
        const float dy = other->position.y - observer.position.y;
        const float dz = other->position.z - observer.position.z;
        void *part = nullptr;
        // The cheap tests come first, so the interface is asked for only when a body is in range.
        // Negating the comparison also skips a distance that is not a number.
        if (other.get() == &observer || !(dx * dx + dy * dy + dz * dz <= radius * radius) ||
            !other->Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
          continue;
        }
        auto *const body = static_cast<Server_Physical_Object *>(part);
        if (body->Owner() != observer.Owner() && !body->Is_Disabled()) {
          now.push_back(body);
        }
      }
      // Vectors compare element by element, so the set has to stand in the record's order for
      // equal sets to come out equal.
      std::sort(now.begin(), now.end(), Sight_Proximity::Precedes);
      unchanged += now == observer.Sight_Record().sees ? 1 : 0;
    }
    phase = (phase + 1) % Sight_Proximity::PHASES;
  }
  benchmark::DoNotOptimize(unchanged);
  state.SetItemsProcessed(state.iterations() * BODIES / Sight_Proximity::PHASES);
}

}  // namespace

BENCHMARK(Proximity_Phase);
BENCHMARK(Proximity_Phase_Brute_Force);

}  // namespace proximity_phase_bench
