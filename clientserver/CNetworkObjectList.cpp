#include "clientserver/CNetworkObjectList.h"

#include "clientserver/Network_Aware_Object.h"
#include "core/Diagnostic_Trace.h"

bool CNetworkObjectList::Add(Network_Aware_Object *object) {
  const int32_t networkId = object->Network_Id();
  if (networkId == 0) {
    Diagnostic_Trace("Network object with id 0 not registered: 0 addresses the side itself\n");
    return false;
  }
  const bool added = objects.emplace(networkId, object).second;
  if (!added) {
    Diagnostic_Trace("Network id %d is already registered to another object\n", networkId);
  }
  return added;
}

void CNetworkObjectList::Remove(const Network_Aware_Object *object) {
  const auto entry = objects.find(object->Network_Id());
  if (entry != objects.end() && entry->second == object) {
    objects.erase(entry);
  }
}

Network_Aware_Object *CNetworkObjectList::Find(const int32_t networkId) const {
  const auto entry = objects.find(networkId);
  return entry != objects.end() ? entry->second : nullptr;
}

Network_Aware_Object *CNetworkObjectList::First(Iterator &iterator) const {
  if (objects.empty()) {
    return nullptr;
  }
  const auto entry = objects.begin();
  iterator.networkId = entry->first;
  return entry->second;
}

Network_Aware_Object *CNetworkObjectList::Next(Iterator &iterator) const {
  const auto entry = objects.upper_bound(iterator.networkId);
  if (entry == objects.end()) {
    return nullptr;
  }
  iterator.networkId = entry->first;
  return entry->second;
}
