// One run of a work order over 200 candidate workers, beside the plainest
// form of its core: the same candidates sorted by their distance to the
// targets, in containers of the same kinds. What the run adds (telling the
// idle from the busy, finding the targets, keeping and releasing, giving
// the orders) should keep it within four times the sort.

#include "ai/AI_Kinds.h"
#include "ai/Work_Order_Assignment.h"
#include "clientserver/Association_Categories.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "core/Text_File_Parser.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "ai/Work_Order_Blueprint.h"
#include "objects/Server_Character.h"
#include "objects/Server_Marker.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "players/Server_Town.h"
#include "../clientserver/Idle_Server_World.h"
#include "bench/Bench_Game_Set_Folder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace work_order_bench {

namespace {

constexpr int32_t CANDIDATES = 200;

// Every candidate is wanted: the run sorts all 200 against both trees and
// gives each an order. The order has no tasks, so it ends at once and the
// worker is idle again for the next run.
// The game set below holds a work order, a kind the program adds where it
// starts.
const bool AI_KINDS_ADDED = (Add_AI_Kinds(), true);

const char *const GAME_SET =
    "VERSION 3.1\nNAME \"Bench\"\nCHARACTER \"Peasant\"\nEND_CHARACTER\nMARKER \"Tree\"\nEND_MARKER\n"
    "TOWN \"Village\"\nEND_TOWN\nORDER \"Chop\"\n\tCLASS_TYPE OBJECT_REFERENCE\nEND_ORDER\n"
    "OBJECT_FINDER_DEFINITION \"Trees\"\n\tFINDER_UNION\n\t\tFINDER_SPECIFIC_ID 60\n\t\tFINDER_SPECIFIC_ID 61\n"
    "END_OBJECT_FINDER_DEFINITION\n"
    "WORK_ORDER \"Lumber\"\n\tASSIGN_WORKERS REMAINING_WORKERS \"Chop\" BETWEEN FINDER_RESULTS \"Trees\"\n"
    "END_WORK_ORDER\n"
    "PLAYER \"Computer\"\nEND_PLAYER\nLEVEL \"Skirmish\"\nEND_LEVEL\n";

// A computer player's village of 200 peasants scattered over a square of
// 200 units, and two trees at its edges.
class Village {
 public:
  Village() {
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    auto *const player = new Server_Player(2, Player_Blueprint::Registry.Find_By_Name("Computer"));
    level->Adopt(player);
    town = new Server_Town(3, Town_Blueprint::Registry.Find_By_Name("Village"));
    player->Adopt(town);
    for (int32_t i = 0; i < CANDIDATES; ++i) {
      auto *const peasant = new Server_Character(100 + i, Character_Blueprint::Registry.Find_By_Name("Peasant"));
      // A fixed scatter: the distances differ, in no order of ids.
      peasant->Set_Position({static_cast<float>((i * 37) % 200), 0.0f, static_cast<float>((i * 91) % 200)}, false);
      town->Adopt(peasant);
      peasants.push_back(peasant);
      candidates.push_back(peasant);
    }
    for (const int32_t id : {60, 61}) {
      trees.push_back(std::make_unique<Server_Marker>(id, Marker_Blueprint::Registry.Find_By_Name("Tree")));
      trees.back()->Set_Position({id == 60 ? 0.0f : 200.0f, 0.0f, 100.0f}, false);
    }
    workOrder = Work_Order_Blueprint::Registry.Find_By_Name("Lumber");
  }
  ~Village() {
    trees.clear();
    level.reset();
    server.reset();
    Manifestor_Services::Install(nullptr);
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
  }

  Bench_Game_Set_Folder gameSet{"qv-work-order-bench", GAME_SET};
  Idle_Server_World world;
  std::unique_ptr<Server> server = std::make_unique<Server>(world);
  std::unique_ptr<Server_Level> level;
  Server_Town *town = nullptr;
  std::vector<Server_Character *> peasants;
  std::vector<std::unique_ptr<Server_Marker>> trees;
  Server_Finder_Result_List candidates;
  const Work_Order_Blueprint *workOrder = nullptr;

 private:
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
};

// Read as the run reads it, through the object's spatial interface.
Vec3<float> Place_Of(Server_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part) ? static_cast<Server_Spatial *>(part)->position
                                                                           : Vec3<float>{};
}

void BM_Work_Order_Assign_200(benchmark::State &state) {
  Village village;
  if (!village.gameSet.Is_Loaded() || village.workOrder == nullptr) {
    state.SkipWithError("the bench's game set did not load");
    return;
  }
  for (auto _ : state) {
    work_order_assign(*village.workOrder, village.candidates, *village.town);
    state.PauseTiming();
    for (Server_Character *const peasant : village.peasants) {
      peasant->Purge_Finished_Orders();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * CANDIDATES);
}

// The reference: the same candidates paired with both trees, each pair's
// squared distance, sorted; a list of the targets and a vector of the
// pairs, as the run makes them.
void BM_Reference_Sort_200(benchmark::State &state) {
  Village village;
  if (!village.gameSet.Is_Loaded()) {
    state.SkipWithError("the bench's game set did not load");
    return;
  }
  struct Pair {
    float distanceSquared;
    size_t worker;
    size_t target;
  };
  for (auto _ : state) {
    Server_Finder_Result_List targets;
    for (const auto &tree : village.trees) {
      targets.push_back(tree.get());
    }
    std::vector<Pair> pairs;
    pairs.reserve(village.candidates.size() * targets.size());
    size_t w = 0;
    for (Server_Side_Object *const candidate : village.candidates) {
      const Vec3<float> place = Place_Of(*candidate);
      size_t t = 0;
      for (Server_Side_Object *const target : targets) {
        const Vec3<float> there = Place_Of(*target);
        const float dx = place.x - there.x;
        const float dy = place.y - there.y;
        const float dz = place.z - there.z;
        pairs.push_back({dx * dx + dy * dy + dz * dz, w, t++});
      }
      ++w;
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair &a, const Pair &b) { return a.distanceSquared < b.distanceSquared; });
    benchmark::DoNotOptimize(pairs.data());
    // The run's side stops its clock each time to make its workers idle
    // again, and a stop and a restart are partly timed. The sort stops and
    // restarts its clock as well, so the two differ only by their work.
    state.PauseTiming();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * CANDIDATES);
}

}  // namespace

BENCHMARK(BM_Work_Order_Assign_200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference_Sort_200)->Unit(benchmark::kMicrosecond);

}  // namespace work_order_bench
