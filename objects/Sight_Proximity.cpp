/*
 * Keeps two mirrored lists per body, whom it sees and who sees it, and raises sight events when
 * they change. Advance_Phase moves the current phase, and Update_Step refreshes a body when its
 * phase comes up: the lookup yields candidates, these are filtered and sorted, and a merge against
 * the old list decides who entered and who left. Both lists hold bare pointers in Precedes order,
 * so a body has to go through Forget before it is destroyed. The phase counts and one candidate
 * buffer are shared by all bodies.
 */
#include "objects/Sight_Proximity.h"

#include "gameset/Building_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "clientserver/CQuickObjectLookup.h"
#include "objects/Server_Item_Bearer.h"
#include "objects/Server_Physical_Object.h"

#include <algorithm>

namespace {

// The largest search distance the lookup takes; a wider sight sees as far.
constexpr float WIDEST_SEARCH = 2147483520.0f;

bool Takes_Part(const Server_Physical_Object &object) {
  const Physical_Object_Blueprint *const blueprint = object.Physical_Blueprint();
  return blueprint != nullptr &&
         (blueprint->Get_Generates_Sight_Range_Events() || blueprint->Get_Receives_Sight_Range_Events());
}

bool Generates(const Server_Physical_Object &object) {
  const Physical_Object_Blueprint *const blueprint = object.Physical_Blueprint();
  return blueprint != nullptr && blueprint->Get_Generates_Sight_Range_Events();
}

bool Receives(const Server_Physical_Object &object) {
  const Physical_Object_Blueprint *const blueprint = object.Physical_Blueprint();
  return blueprint != nullptr && blueprint->Get_Receives_Sight_Range_Events();
}

void Insert(Sight_Proximity::Object_Set &set, Server_Physical_Object *const object) {
  // The binary search needs the set sorted by Precedes, so a member's network id must not change
  // while it is in a set. Inserting a body already present does nothing.
  const auto at = std::lower_bound(set.begin(), set.end(), object, Sight_Proximity::Precedes);
  if (at == set.end() || *at != object) {
    set.insert(at, object);
  }
}

void Erase(Sight_Proximity::Object_Set &set, Server_Physical_Object *const object) {
  // A missing body is passed over, so erasing a pair that a reaction has already taken apart does
  // no harm.
  const auto at = std::lower_bound(set.begin(), set.end(), object, Sight_Proximity::Precedes);
  if (at != set.end() && *at == object) {
    set.erase(at);
  }
}

// The tiles the building's footprint covers where it stands, turned with
// it, as in the building's own placing: the larger of its two extents.
float Building_Base(Server_Physical_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part)) {
    return 0.0f;
  }
  auto *const blueprint = dynamic_cast<Building_Blueprint *>(object.Blueprint());
  Footprint_Blueprint *const footprint = blueprint != nullptr ? blueprint->Get_Footprint() : nullptr;
  if (footprint == nullptr) {
    return 0.0f;
  }
  // Works on a copy, so the object's own position stays as it is. The computed tiles are kept in
  // the footprint and are read straight after Compute_Tiles fills them.
  Vec3<float> at = object.position;
  footprint->Remove_Origin_Offset(at, object.heading);
  footprint->Compute_Tiles(at, object.heading);
  const std::vector<Tile_Coordinate> &tiles = footprint->Get_Computed_Tiles();
  if (tiles.empty()) {
    return 0.0f;
  }
  int32_t minX = tiles.front().x;
  int32_t maxX = minX;
  int32_t minZ = tiles.front().z;
  int32_t maxZ = minZ;
  for (const Tile_Coordinate &tile : tiles) {
    minX = std::min<int32_t>(minX, tile.x);
    maxX = std::max<int32_t>(maxX, tile.x);
    minZ = std::min<int32_t>(minZ, tile.z);
    maxZ = std::max<int32_t>(maxZ, tile.z);
  }
  // Tile bounds are inclusive, hence the added one: x from 4 to 6 is an extent of 3.
  const int32_t extent = std::max(maxX - minX + 1, maxZ - minZ + 1);
  // Half the extent plus one tile, cut to a whole number. An extent of 3 gives 2.5 and so 2; an
  // extent of 4 gives 3.
  return static_cast<float>(static_cast<int32_t>(static_cast<float>(extent) * 0.5f + 1.0f));
}

}  // namespace

bool Sight_Proximity::Precedes(const Server_Physical_Object *const a, const Server_Physical_Object *const b) {
  const int32_t first = a->Network_Id();
  const int32_t second = b->Network_Id();
  // std::less orders unrelated pointers consistently, which the plain operator does not promise.
  // Without a strict total order the merge and the binary searches would fail among equal ids.
  return first != second ? first < second : std::less<const Server_Physical_Object *>()(a, b);
}

Sight_Proximity::State &Sight_Proximity::Shared() {
  static State state;
  return state;
}

void Sight_Proximity::Recalculate_Sight_Range(Server_Physical_Object &object) {
  void *part = nullptr;
  const int16_t item = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE);
  if (item < 0 || !object.Query_Interface(Server_Side_Object::SERVER_ITEM_BEARER_ID, &part)) {
    return;
  }
  auto &bearer = *static_cast<Server_Item_Bearer *>(part);
  // With an equation the item is set each time and may shrink. Without one it can only grow: a
  // building base of 3 leaves an item of 5 alone but raises an item of 2 to 3.
  float range = Building_Base(object);
  const Physical_Object_Blueprint *const blueprint = object.Physical_Blueprint();
  if (blueprint != nullptr && blueprint->Get_Sight_Range_Equation() != nullptr) {
    const float computed = blueprint->Get_Sight_Range_Equation()->Evaluate_Server(object);
    if (computed > range) {
      range = computed;
    }
  } else if (!(range > bearer.Get_Item(item))) {
    // Without an equation the range the blueprint starts the body with
    // stands; only a building's own size widens it.
    return;
  }
  bearer.Set_Item(item, range);
}

void Sight_Proximity::Gather_Objects_In_Range(Server_Physical_Object &observer, Object_Set &out) {
  // The result list is emptied before anything else, so the early returns mean "sees nothing". A
  // caller passing a live sight list must unlink its old members first, as Restore does.
  out.clear();
  const CQuickObjectLookup::Entry *const entry = observer.Lookup_Entry();
  if (entry == nullptr) {
    return;
  }
  const float radius = static_cast<float>(observer.Sight_Range()) * TILE_UNITS;
  if (!(radius > 0.0f)) {
    return;
  }
  std::vector<Server_Spatial *> &candidates = Shared().candidates;
  // Converting a float beyond the int32_t range is undefined, and the cap is the largest float
  // below that limit. The exact distance test further down still uses the uncapped radius.
  CQuickObjectLookup::Instance().Collect_Near(*entry, static_cast<int32_t>(std::min(radius, WIDEST_SEARCH)),
                                              candidates);
  const float reach = radius * radius;
  const Vec3<float> &from = observer.position;
  // The distance first: most candidates lie beyond it, and it needs no
  // look into what kind of object the candidate is.
  for (Server_Spatial *const candidate : candidates) {
    const float dx = candidate->position.x - from.x;
    const float dy = candidate->position.y - from.y;
    const float dz = candidate->position.z - from.z;
    // Compares squares to save the root, with the edge included. A sight range of 4 is 20 units,
    // so reach is 400, and offsets of 12 and 16 on two axes just pass. The negated form also drops
    // a position that is not a number.
    if (!(dx * dx + dy * dy + dz * dz <= reach)) {
      continue;
    }
    void *part = nullptr;
    if (!candidate->Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
      continue;
    }
    auto *const other = static_cast<Server_Physical_Object *>(part);
    // The owner test also keeps the observer out of its own list.
    if (other->Owner() != observer.Owner() && !other->Is_Disabled()) {
      out.push_back(other);
    }
  }
  // Update_Proximity merges this list, and Insert and Erase search it by halves, so it must leave
  // here sorted.
  std::sort(out.begin(), out.end(), Precedes);
}

void Sight_Proximity::Enter(Server_Physical_Object &seen, Server_Physical_Object &observer) {
  // One body must generate and the other receive, checked separately for each direction. The
  // events come before the lists change, so a reaction does not yet find the pair in them. The
  // lists are updated even when neither event is raised.
  if (Generates(observer) && Receives(seen)) {
    seen.Raise_Event(EVENT_ON_FIRST_SEEN, &observer);
  }
  if (Generates(seen) && Receives(observer)) {
    observer.Raise_Event(EVENT_ON_SEEING_OBJECT, &seen);
  }
  Insert(seen.Sight_Record().seenBy, &observer);
  Insert(observer.Sight_Record().sees, &seen);
}

void Sight_Proximity::Leave(Server_Physical_Object &seen, Server_Physical_Object &observer) {
  // Mirrors Enter: while these reactions run, the pair still stands in both lists.
  if (Generates(observer) && Receives(seen)) {
    seen.Raise_Event(EVENT_ON_NOT_SEEN_ANYMORE, &observer);
  }
  if (Generates(seen) && Receives(observer)) {
    observer.Raise_Event(EVENT_ON_STOP_SEEING_OBJECT, &seen);
  }
  Erase(seen.Sight_Record().seenBy, &observer);
  Erase(observer.Sight_Record().sees, &seen);
}

// Reactions run while the events are raised and may change the sets; the
// walk goes over the sets as they were when it began.
void Sight_Proximity::Update_Proximity(Server_Physical_Object &observer) {
  Object_Set now;
  Gather_Objects_In_Range(observer, now);
  // A copy, because Enter and Leave edit the live list during the walk. The shared candidate
  // buffer is no longer needed by now, so a reaction may start another gathering.
  const Object_Set before = observer.Sight_Record().sees;
  auto old = before.begin();
  auto fresh = now.begin();
  // Merges two sorted lists in one pass. With 2 and 5 before and 5 and 9 now, 2 leaves, 5 matches
  // and raises nothing, and 9 enters.
  while (old != before.end() || fresh != now.end()) {
    if (fresh == now.end() || (old != before.end() && Precedes(*old, *fresh))) {
      Leave(**old, observer);
      ++old;
    } else if (old == before.end() || Precedes(*fresh, *old)) {
      Enter(**fresh, observer);
      ++fresh;
    } else {
      ++old;
      ++fresh;
    }
  }
}

void Sight_Proximity::Update_Step(Server_Physical_Object &observer) {
  if (!Takes_Part(observer)) {
    return;
  }
  State &state = Shared();
  Record &record = observer.Sight_Record();
  if (record.phase == NO_PHASE) {
    // Takes the least used phase, the lowest among equals: counts of 2, 1, 1, 2 give phase 1. The
    // body keeps it until Forget, and refreshes in this same call if that phase is current.
    const auto least = std::min_element(state.counts.begin(), state.counts.end());
    record.phase = static_cast<uint8_t>(least - state.counts.begin());
    ++*least;
  }
  if (record.phase == state.currentPhase) {
    Update_Proximity(observer);
  }
}

void Sight_Proximity::Restore(Server_Physical_Object &observer) {
  if (!Receives(observer)) {
    return;
  }
  State &state = Shared();
  Record &record = observer.Sight_Record();
  if (record.phase == NO_PHASE) {
    record.phase = state.restorePhase;
    ++state.counts[record.phase];
    state.restorePhase = static_cast<uint8_t>((state.restorePhase + 1) % PHASES);
  }
  // Gathering overwrites the sees list, so the back links of its old members must go first, or
  // they would keep naming an observer that no longer sees them.
  for (Server_Physical_Object *const seen : record.sees) {
    Erase(seen->Sight_Record().seenBy, &observer);
  }
  Gather_Objects_In_Range(observer, record.sees);
  for (Server_Physical_Object *const seen : record.sees) {
    Insert(seen->Sight_Record().seenBy, &observer);
  }
}

void Sight_Proximity::Index_Loaded(Server_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
    return;
  }
  auto *const body = static_cast<Server_Physical_Object *>(part);
  // Gathering searches this lookup and gives nothing for an observer without an entry, so the
  // bodies have to be added before the first Restore.
  if (body->Indexed_By_Distance()) {
    CQuickObjectLookup::Instance().Add(*body);
  }
}

void Sight_Proximity::Forget(Server_Physical_Object &object) {
  Record &record = object.Sight_Record();
  // The mirrored lists name exactly the bodies that hold a pointer to this one, so no wider search
  // is needed.
  for (Server_Physical_Object *const observer : record.seenBy) {
    Erase(observer->Sight_Record().sees, &object);
  }
  for (Server_Physical_Object *const seen : record.sees) {
    Erase(seen->Sight_Record().seenBy, &object);
  }
  record.seenBy.clear();
  record.sees.clear();
  // The check keeps a second call from lowering the count twice.
  if (record.phase != NO_PHASE) {
    --Shared().counts[record.phase];
    record.phase = NO_PHASE;
  }
}

void Sight_Proximity::Advance_Phase() {
  State &state = Shared();
  state.currentPhase = static_cast<uint8_t>((state.currentPhase + 1) % PHASES);
}

uint8_t Sight_Proximity::Current_Phase() { return Shared().currentPhase; }

int32_t Sight_Proximity::Phase_Count(const uint8_t phase) {
  // NO_PHASE lies past the array and yields 0 here instead of being used as an index.
  return phase < PHASES ? Shared().counts[phase] : 0;
}
