#pragma once

#include <cstdint>
#include <map>
#include <vector>

// The registry of one blueprint kind by id, ordered by ascending id. It owns
// the blueprints filed in it only in that Destroy_All deletes them; its own
// destruction at program exit deletes none.
template <typename T>
class Blueprint_Mapper {
 public:
  using Id_Map = std::map<int32_t, T *>;
  using Iterator = typename Id_Map::const_iterator;

  Blueprint_Mapper() = default;
  virtual ~Blueprint_Mapper() = default;
  Blueprint_Mapper(const Blueprint_Mapper &) = delete;
  Blueprint_Mapper &operator=(const Blueprint_Mapper &) = delete;

  // Null when no blueprint of this kind has the id.
  T *Find_By_Id(const int32_t id) const {
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
  }

  // False, changing nothing, when the id is taken.
  bool Add(T *blueprint) {
    T *&entry = byId[blueprint->Get_Id()];
    if (entry != nullptr) {
      return false;
    }
    entry = blueprint;
    return true;
  }

  Iterator Begin() const { return byId.begin(); }
  // The blueprint at the iterator, which moves on to the next larger id;
  // null at the end.
  T *Get_Next(Iterator &iterator) const {
    if (iterator == byId.end()) {
      return nullptr;
    }
    T *const blueprint = iterator->second;
    ++iterator;
    return blueprint;
  }
  int32_t Count() const { return static_cast<int32_t>(byId.size()); }

  // Deletes every blueprint, smallest id first; the map is empty before
  // the first goes.
  void Destroy_All() {
    std::vector<T *> doomed;
    doomed.reserve(byId.size());
    for (const auto &entry : byId) {
      doomed.push_back(entry.second);
    }
    byId.clear();
    for (T *const blueprint : doomed) {
      delete blueprint;
    }
  }

 protected:
  void Set_Id_Entry(T *blueprint) { byId[blueprint->Get_Id()] = blueprint; }

 private:
  Id_Map byId;
};
