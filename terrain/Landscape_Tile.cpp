/*
 * Keeps a tile's occupants in a list in order of arrival and, from the seventeenth on, also in a
 * hash index from object to list place. Adding and removing both look the object up through
 * Place_Of first, so the list holds no object twice and the index, while it exists, matches the
 * list entry for entry.
 */
#include "terrain/Landscape_Tile.h"

#include <algorithm>
#include <iterator>

bool Landscape_Tile::Add_Occupant(Network_Aware_Object *const object) {
  if (Holds(object)) {
    return false;
  }
  occupants.push_back(object);
  if (places != nullptr) {
    places->emplace(object, std::prev(occupants.end()));
  } else if (occupants.size() > INDEXED_FROM) {
    Index_Occupants();
  }
  return true;
}

bool Landscape_Tile::Remove_Occupant(Network_Aware_Object *const object) {
  const Occupant_List::const_iterator found = Place_Of(object);
  if (found == occupants.end()) {
    return false;
  }
  // Erasing a list node leaves iterators to the other nodes valid, so only this object's entry has
  // to go.
  if (places != nullptr) {
    places->erase(object);
  }
  occupants.erase(found);
  // A tile left empty starts small again.
  if (occupants.empty()) {
    places.reset();
  }
  return true;
}

bool Landscape_Tile::Holds(const Network_Aware_Object *const object) const {
  return Place_Of(object) != occupants.end();
}

Landscape_Tile::Occupant_List::const_iterator Landscape_Tile::Place_Of(const Network_Aware_Object *const object) const {
  if (places == nullptr) {
    return std::find(occupants.begin(), occupants.end(), object);
  }
  const auto found = places->find(object);
  return found != places->end() ? Occupant_List::const_iterator(found->second) : occupants.end();
}

void Landscape_Tile::Index_Occupants() {
  places = std::make_unique<std::unordered_map<const Network_Aware_Object *, Occupant_List::iterator>>();
  places->reserve(occupants.size());
  for (auto place = occupants.begin(); place != occupants.end(); ++place) {
    places->emplace(*place, place);
  }
}
