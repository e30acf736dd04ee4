#include "bench/Bench_Game_Set_Folder.h"
#include "clientserver/Package.h"
#include "clientserver/Package_Receipt.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Package_Receipt_Match_Cache.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Profile_Blueprint.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace reaction_dispatch_bench {

namespace {

constexpr int32_t DELIVERIES = 10000;
constexpr int32_t OBJECTS = 100;
constexpr int32_t REACTIONS = 20;

// Twenty events, each with a reaction listening to it through the event's
// own trigger and through a block trigger of two events with an assessment
// that holds; the reactions run no action, so what is measured is finding
// them.
std::string Bench_Game_Set() {
  std::string text = "VERSION 3.1\nEQUATION \"Holds\"\n\tENODE CONSTANT 1\nEND_EQUATION\n";
  for (int32_t i = 0; i < REACTIONS; ++i) {
    text += "GAME_EVENT \"Event " + std::to_string(i) + "\"\n";
  }
  for (int32_t i = 0; i < REACTIONS; ++i) {
    const std::string event = "\"Event " + std::to_string(i) + "\"";
    const std::string next = "\"Event " + std::to_string((i + 1) % REACTIONS) + "\"";
    text += "PACKAGE_RECEIPT_TRIGGER \"Pair " + std::to_string(i) + "\"\n\tGAME_EVENT " + event + "\n\tGAME_EVENT " +
            next + "\n\tASSESSMENT \"Holds\"\nEND_PACKAGE_RECEIPT_TRIGGER\n";
    text += "REACTION \"Reaction " + std::to_string(i) + "\"\n\tTRIGGERED_BY " + event + "\n\tTRIGGERED_BY \"Pair " +
            std::to_string(i) + "\"\nEND_REACTION\n";
  }
  return text;
}

// The bench game set in a fresh folder's "data.pmp", mounted and loaded,
// and OBJECTS objects that each have every reaction.
class Reaction_World {
 public:
  Reaction_World() {
    Reaction_Services::Install(&services);
    for (int32_t id = 0; gameSet.Is_Loaded() && id < OBJECTS; ++id) {
      objects.push_back(std::make_unique<Server_Side_Object>(100 + id));
      for (int32_t i = 0; i < REACTIONS; ++i) {
        objects.back()->Add_Reaction(Reaction_Blueprint::Registry.Find_By_Name("Reaction " + std::to_string(i)));
      }
    }
  }
  ~Reaction_World() {
    objects.clear();
    Reaction_Services::Install(nullptr);
  }
  Reaction_World(const Reaction_World &) = delete;
  Reaction_World &operator=(const Reaction_World &) = delete;

  bool Is_Loaded() const { return gameSet.Is_Loaded(); }
  static int32_t Event(const int32_t i) { return Game_Set::Game_Events.Find("Event " + std::to_string(i), true); }

  // Declared first, so that the objects go before the game set.
  Bench_Game_Set_Folder gameSet{"qv-reaction-bench", Bench_Game_Set()};
  std::vector<std::unique_ptr<Server_Side_Object>> objects;

 private:
  Game_Set_Reaction_Services services;
};

// Each delivery carries two events, so four reactions of the twenty run.
template <typename Deliver>
void Run_Deliveries(benchmark::State &state, Deliver deliver) {
  Reaction_World world;
  if (!world.Is_Loaded()) {
    state.SkipWithError(Game_Set::Get_Load_Error().c_str());
    return;
  }
  Package package(nullptr);
  package.Add_Event(Reaction_World::Event(3));
  package.Add_Event(Reaction_World::Event(11));
  for (auto _ : state) {
    for (int32_t i = 0; i < DELIVERIES; ++i) {
      deliver(package, *world.objects[static_cast<size_t>(i % OBJECTS)]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * DELIVERIES);
}

void Deliveries_Through_The_Profile_Caches(benchmark::State &state) {
  Run_Deliveries(state, [](Package &package, Server_Side_Object &receiver) {
    Package_Receipt receipt(package, receiver);
    Package_Receipt_Match_Cache record(receipt);
    receiver.Individual_Profile()->Dispatch_Package(record);
  });
}
BENCHMARK(Deliveries_Through_The_Profile_Caches);

// The reference: the same receipt record, but every reaction's triggers
// tested in turn, as if the profile had no caches.
void Every_Reactions_Triggers_Tested_Directly(benchmark::State &state) {
  Run_Deliveries(state, [](Package &package, Server_Side_Object &receiver) {
    Package_Receipt receipt(package, receiver);
    Package_Receipt_Match_Cache record(receipt);
    for (Reaction_Blueprint *const reaction : receiver.Individual_Profile()->Get_Reactions()) {
      for (const Package_Receipt_Trigger_Blueprint *const trigger : reaction->Get_Triggers()) {
        if (record.Matches(*trigger)) {
          record.Run_Reaction_Once(*reaction);
          break;
        }
      }
    }
  });
}
BENCHMARK(Every_Reactions_Triggers_Tested_Directly);

}  // namespace

}  // namespace reaction_dispatch_bench
