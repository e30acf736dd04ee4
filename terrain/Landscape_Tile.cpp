#include "terrain/Landscape_Tile.h"

#include <algorithm>

bool Landscape_Tile::Add_Occupant(Network_Aware_Object *const object) {
  if (Holds(object)) {
    return false;
  }
  occupants.push_back(object);
  return true;
}

bool Landscape_Tile::Remove_Occupant(Network_Aware_Object *const object) {
  const auto found = std::find(occupants.begin(), occupants.end(), object);
  if (found == occupants.end()) {
    return false;
  }
  occupants.erase(found);
  return true;
}

bool Landscape_Tile::Holds(const Network_Aware_Object *const object) const {
  return std::find(occupants.begin(), occupants.end(), object) != occupants.end();
}
