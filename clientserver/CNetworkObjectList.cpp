/*
 * Maps network ids to objects through a sorted array in which emptied entries keep their id. Add,
 * Remove and Find all locate an id with Lower_Bound, which needs that order, so a removed id stays
 * searchable and Add can refill its entry in place. First and Next share First_From, which skips
 * the emptied entries.
 */
#include "clientserver/CNetworkObjectList.h"

#include "clientserver/Network_Aware_Object.h"
#include "core/Diagnostic_Trace.h"

#include <algorithm>

// Halving without a branch on the comparison: ids of successive messages
// follow no order a branch predictor could learn.
std::vector<CNetworkObjectList::Entry>::const_iterator CNetworkObjectList::Lower_Bound(const int32_t networkId) const {
  // The last step below reads one entry even when the loop does not run.
  if (objects.empty()) {
    return objects.end();
  }
  size_t first = 0;
  size_t count = objects.size();
  while (count > 1) {
    const size_t half = count / 2;
    // With ids 10, 20, 30 and 25 sought, first moves to 1, then to 2, where 30 is the answer.
    first = objects[first + half - 1].networkId < networkId ? first + half : first;
    count -= half;
  }
  // One candidate is left; if its id is still too low, the result is the place after it, which may
  // be the end.
  first += objects[first].networkId < networkId ? 1 : 0;
  return objects.begin() + static_cast<std::ptrdiff_t>(first);
}

bool CNetworkObjectList::Add(Network_Aware_Object *object) {
  const int32_t networkId = object->Network_Id();
  if (networkId == 0) {
    Diagnostic_Trace("Network object with id 0 not registered: 0 addresses the side itself\n");
    return false;
  }
  const auto place = Lower_Bound(networkId);
  if (place != objects.end() && place->networkId == networkId) {
    if (place->object != nullptr) {
      Diagnostic_Trace("Network id %d is already registered to another object\n", networkId);
      return false;
    }
    objects[static_cast<size_t>(place - objects.begin())].object = object;
    --vacated;
    return true;
  }
  objects.insert(place, Entry{networkId, object});
  return true;
}

void CNetworkObjectList::Remove(const Network_Aware_Object *object) {
  const auto entry = Lower_Bound(object->Network_Id());
  // The object must still report the id it was added under, or its entry is not found.
  if (entry == objects.end() || entry->networkId != object->Network_Id() || entry->object != object) {
    return;
  }
  objects[static_cast<size_t>(entry - objects.begin())].object = nullptr;
  ++vacated;
  // Of five entries, the third removal makes 6 > 5 and packs the array down to two.
  if (2 * vacated > objects.size()) {
    std::erase_if(objects, [](const Entry &e) { return e.object == nullptr; });
    vacated = 0;
  }
}

Network_Aware_Object *CNetworkObjectList::Find(const int32_t networkId) const {
  const auto entry = Lower_Bound(networkId);
  return entry != objects.end() && entry->networkId == networkId ? entry->object : nullptr;
}

Network_Aware_Object *CNetworkObjectList::First_From(std::vector<Entry>::const_iterator place,
                                                     Iterator &iterator) const {
  while (place != objects.end() && place->object == nullptr) {
    ++place;
  }
  if (place == objects.end()) {
    return nullptr;
  }
  iterator.networkId = place->networkId;
  return place->object;
}

Network_Aware_Object *CNetworkObjectList::First(Iterator &iterator) const {
  return First_From(objects.begin(), iterator);
}

Network_Aware_Object *CNetworkObjectList::Next(Iterator &iterator) const {
  // The search starts from the id, not a stored position, so packing or inserting between two
  // steps cannot upset the iteration.
  const auto entry = std::upper_bound(objects.begin(), objects.end(), iterator.networkId,
                                      [](const int32_t id, const Entry &e) { return id < e.networkId; });
  return First_From(entry, iterator);
}
