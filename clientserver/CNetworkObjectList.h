#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Network_Aware_Object;

// The directory from network id to object of one side (Server or Client).
// It never owns the objects: each registers itself when made and removes
// itself when destroyed. Iteration runs in increasing order of id.
//
// Every message each side reads or sends is looked up here, while objects
// come and go far more rarely: the entries are kept as one array sorted by
// id, searched by halving. A removal only empties its entry, and the array
// is packed once the empty entries outnumber the registered ones, so that
// a level's objects, removed lowest id first, leave in linear time.
class CNetworkObjectList {
 public:
  // Where an iteration stands: the id of the entry last returned.
  struct Iterator {
    int32_t networkId = 0;
  };

  CNetworkObjectList() = default;
  CNetworkObjectList(const CNetworkObjectList &) = delete;
  CNetworkObjectList &operator=(const CNetworkObjectList &) = delete;
  virtual ~CNetworkObjectList() = default;

  // Registers the object under its id. False, changing nothing, for id 0 and
  // for an id that is taken: the first object registered keeps it.
  bool Add(Network_Aware_Object *object);
  // Removes the object's entry; an entry under its id that belongs to
  // another object stays.
  void Remove(const Network_Aware_Object *object);
  Network_Aware_Object *Find(int32_t networkId) const;

  // The object of the lowest id, null when the list is empty.
  Network_Aware_Object *First(Iterator &iterator) const;
  // The object of the next higher id, null at the end. The iteration
  // survives the removal of any entry, the current one included.
  Network_Aware_Object *Next(Iterator &iterator) const;

  size_t Count() const { return objects.size() - vacated; }

 private:
  struct Entry {
    int32_t networkId;
    // Null once the object was removed: its id is free again.
    Network_Aware_Object *object;
  };

  // The first entry whose id is not below networkId.
  std::vector<Entry>::const_iterator Lower_Bound(int32_t networkId) const;
  // The first registered entry from place on, null at the end.
  Network_Aware_Object *First_From(std::vector<Entry>::const_iterator place, Iterator &iterator) const;

  std::vector<Entry> objects;
  // How many entries are empty.
  size_t vacated = 0;
};
