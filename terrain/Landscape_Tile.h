#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

class Network_Aware_Object;
class Terrain_Blueprint;

// One game tile of a landscape grid, as the server or the client keeps it:
// the server's tiles hold server objects, the client's hold client replicas.
struct Landscape_Tile {
  // The words of a footprint's SET_PATHFINDING.
  enum Pathfinding_State : int32_t {
    BLOCKED = 0,
    CANNOT_BE_CONSTRUCTED_UPON = 1,
    BLOCKED_BY_CITY_PERIMETER = 2,
    HAS_FORMATION = 3,
    PASSABLE = 4,
  };

  // A tile of more occupants than this finds them through an index instead
  // of walking its list: a forest drawn on few tiles stands hundreds to a
  // tile, while a tile crossed by walkers holds a handful, found faster by
  // the walk than by hashing.
  static constexpr size_t INDEXED_FROM = 16;

  int32_t pathfindingState = PASSABLE;
  // The ground's terrain, set when the map is read; the game set's.
  Terrain_Blueprint *groundTerrain = nullptr;
  // The game set's "Water" or "Shallow Water" where a lake covers the tile,
  // which then counts instead of the ground; null on dry tiles.
  Terrain_Blueprint *overrideTerrain = nullptr;

  // Appends the object unless the tile holds it already; false then.
  bool Add_Occupant(Network_Aware_Object *object);
  // False when the tile did not hold the object. The others keep their
  // order.
  bool Remove_Occupant(Network_Aware_Object *object);
  bool Holds(const Network_Aware_Object *object) const;
  // Borrowed, in order of arrival.
  const std::list<Network_Aware_Object *> &Occupants() const { return occupants; }

 private:
  using Occupant_List = std::list<Network_Aware_Object *>;

  Occupant_List::const_iterator Place_Of(const Network_Aware_Object *object) const;
  void Index_Occupants();

  Occupant_List occupants;
  // Each occupant's place in the list while the tile is crowded; null
  // otherwise. Only found through, never walked: the list keeps the order.
  std::unique_ptr<std::unordered_map<const Network_Aware_Object *, Occupant_List::iterator>> places;
};
