#include "ai/Work_Order_Assignment.h"

#include "ai/Worker_Assignment_Blueprint.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Order_Blueprint.h"
#include "ai/Work_Order_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "clientserver/Server_Spatial.h"
#include "orders/Order.h"
#include "players/Server_Settlement.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using Record = Worker_Assignment_Blueprint::Record;

// Characters by network id.
using Worker_Set = std::map<int32_t, Server_Side_Object *>;

// A task target's key: its network id, with one key of its own for no
// target, below every id.
constexpr int64_t NO_TARGET_KEY = INT64_MIN;

int64_t Target_Key(const Server_Side_Object *target) {
  return target != nullptr ? static_cast<int64_t>(target->Network_Id()) : NO_TARGET_KEY;
}

// The characters that already have an active order, by the order's
// blueprint (its id) and the target of the order's current task. Every
// level is ordered by a key that two runs of a game share, so keeping and
// releasing choose the same characters each time.
using Busy_Targets = std::map<int64_t, Worker_Set>;
using Busy_Index = std::map<int32_t, Busy_Targets>;

struct Run {
  // Idle candidates in candidate order, then released busy ones.
  std::vector<Server_Side_Object *> pool;
  // Parallel to pool: given an order in this run.
  std::vector<bool> taken;
  Busy_Index busy;
  int32_t characters = 0;
};

// The characters among the candidates, each once, in candidate order.
std::vector<Server_Side_Object *> Distinct_Characters(const Server_Finder_Result_List &candidates) {
  std::vector<Server_Side_Object *> characters;
  characters.reserve(candidates.size());
  bool ascending = true;
  for (Server_Side_Object *const candidate : candidates) {
    void *part = nullptr;
    if (candidate != nullptr && candidate->Query_Interface(Server_Side_Object::SERVER_CHARACTER_ID, &part)) {
      ascending = ascending && (characters.empty() || characters.back()->Network_Id() < candidate->Network_Id());
      characters.push_back(candidate);
    }
  }
  // Ids that only rise hold no repeat, as a settlement's members come.
  if (ascending) {
    return characters;
  }
  struct Entry {
    int32_t networkId;
    size_t position;
  };
  std::vector<Entry> byId;
  byId.reserve(characters.size());
  for (size_t i = 0; i < characters.size(); ++i) {
    byId.push_back({characters[i]->Network_Id(), i});
  }
  // By id, then by place in the list: the first of each id stays.
  std::sort(byId.begin(), byId.end(), [](const Entry &a, const Entry &b) {
    return a.networkId != b.networkId ? a.networkId < b.networkId : a.position < b.position;
  });
  for (size_t i = 1; i < byId.size(); ++i) {
    if (byId[i].networkId == byId[i - 1].networkId) {
      characters[byId[i].position] = nullptr;
    }
  }
  std::erase(characters, nullptr);
  return characters;
}

void Classify(const Server_Finder_Result_List &candidates, Run &run) {
  const std::vector<Server_Side_Object *> characters = Distinct_Characters(candidates);
  run.characters = static_cast<int32_t>(characters.size());
  run.pool.reserve(characters.size());
  for (Server_Side_Object *const candidate : characters) {
    void *part = nullptr;
    const Server_Order_Processor *processor = nullptr;
    if (candidate->Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part)) {
      processor = static_cast<Server_Order_Processor *>(part);
    }
    const Order *const active = processor != nullptr ? processor->Get_Active_Order() : nullptr;
    if (active == nullptr || active->Blueprint() == nullptr) {
      run.pool.push_back(candidate);
      continue;
    }
    const int64_t targetKey = Target_Key(processor->Get_Current_Task_Target());
    run.busy[active->Blueprint()->Get_Id()][targetKey].emplace(candidate->Network_Id(), candidate);
  }
}

// Keeps up to count characters of the set at their work, first by network
// id; they leave the set.
void Keep_From(Worker_Set &workers, int32_t &count) {
  while (count > 0 && !workers.empty()) {
    workers.erase(workers.begin());
    --count;
  }
}

void Keep_Busy_Workers(std::vector<Record> &records, Busy_Index &busy) {
  for (Record &record : records) {
    const auto order = busy.find(record.order->Get_Id());
    if (order == busy.end()) {
      continue;
    }
    Busy_Targets &targets = order->second;
    if (record.targets.empty()) {
      for (auto target = targets.begin(); target != targets.end() && record.count > 0;) {
        Keep_From(target->second, record.count);
        target = target->second.empty() ? targets.erase(target) : std::next(target);
      }
    } else {
      for (const Server_Side_Object *const wanted : record.targets) {
        const auto target = targets.find(Target_Key(wanted));
        if (target == targets.end()) {
          continue;
        }
        Keep_From(target->second, record.count);
        if (target->second.empty()) {
          targets.erase(target);
        }
      }
    }
    if (targets.empty()) {
      busy.erase(order);
    }
  }
}

void Release_Busy_Workers(Run &run) {
  for (const auto &[orderId, targets] : run.busy) {
    for (const auto &[targetKey, workers] : targets) {
      for (const auto &[networkId, worker] : workers) {
        run.pool.push_back(worker);
      }
    }
  }
  run.busy.clear();
}

bool Assignment_Position_Of(Server_Side_Object &object, Vec3<float> &position) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part)) {
    return false;
  }
  position = static_cast<Server_Spatial *>(part)->position;
  return true;
}

// A worker's place in the pool beside its distance to its nearest target,
// in one key that sorts as the pair (distance, place). Squared distances
// are never negative, and the bits of floats that are not negative rise
// with their values (a NaN goes after every distance).
uint64_t Nearest_Key(const float distanceSquared, const size_t worker) {
  return static_cast<uint64_t>(std::bit_cast<uint32_t>(distanceSquared)) << 32 | static_cast<uint32_t>(worker);
}

// Closest workers first, each sent to its nearest target (the first of the
// targets at equal distances); workers at equal distances in pool order.
// This gives every worker the target that taking all worker-target pairs by
// distance would: a worker's farther pairs come after its nearest one, by
// when it has its order or the count has run out.
void Give_Nearest(const Work_Order_Blueprint &workOrder, Record &record, Run &run) {
  std::vector<Vec3<float>> targetPlaces(record.targets.size());
  for (size_t t = 0; t < record.targets.size(); ++t) {
    Assignment_Position_Of(*record.targets[t], targetPlaces[t]);
  }
  std::vector<uint64_t> keys;
  std::vector<uint32_t> nearestTarget(run.pool.size(), 0);
  keys.reserve(run.pool.size());
  for (size_t w = 0; w < run.pool.size(); ++w) {
    Vec3<float> place;
    if (run.taken[w] || !Assignment_Position_Of(*run.pool[w], place)) {
      continue;
    }
    float nearest = 0.0f;
    for (size_t t = 0; t < targetPlaces.size(); ++t) {
      const float dx = place.x - targetPlaces[t].x;
      const float dy = place.y - targetPlaces[t].y;
      const float dz = place.z - targetPlaces[t].z;
      const float distanceSquared = dx * dx + dy * dy + dz * dz;
      if (t == 0 || distanceSquared < nearest) {
        nearest = distanceSquared;
        nearestTarget[w] = static_cast<uint32_t>(t);
      }
    }
    keys.push_back(Nearest_Key(nearest, w));
  }
  std::sort(keys.begin(), keys.end());
  for (const uint64_t key : keys) {
    if (record.count <= 0) {
      break;
    }
    const size_t worker = static_cast<uint32_t>(key);
    workOrder.Issue_Order(*run.pool[worker], *record.order, record.targets[nearestTarget[worker]]);
    run.taken[worker] = true;
    --record.count;
  }
  record.count = 0;
}

}  // namespace

void work_order_assign(const Work_Order_Blueprint &workOrder, const Server_Finder_Result_List &candidates,
                       Server_Settlement &settlement) {
  Run run;
  Classify(candidates, run);
  if (run.characters == 0) {
    return;
  }
  std::vector<Record> records;
  int32_t remaining = run.characters;
  for (const auto &assignment : workOrder.Get_Assignments()) {
    if (remaining <= 0) {
      break;
    }
    assignment->Assign(remaining, settlement, records, workOrder.Get_Name());
  }
  if (records.empty()) {
    return;
  }
  Keep_Busy_Workers(records, run.busy);
  Release_Busy_Workers(run);
  run.taken.assign(run.pool.size(), false);
  for (Record &record : records) {
    if (!record.targets.empty() && record.count > 0) {
      Give_Nearest(workOrder, record, run);
    }
  }
  size_t next = 0;
  for (Record &record : records) {
    for (; record.count > 0 && next < run.pool.size(); ++next) {
      if (!run.taken[next]) {
        workOrder.Issue_Order(*run.pool[next], *record.order, nullptr);
        run.taken[next] = true;
        --record.count;
      }
    }
  }
}
