/*
 * Supplies the tests by which the base Region_Map sorts tiles into regions: water against land,
 * and passable against impassable for one reference walker. Build looks the walker up and then
 * lets the base class lay the regions out.
 */
#include "orders/Passable_Region_Map.h"

#include "core/Diagnostic_Trace.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "terrain/Server_Landscape.h"

namespace {

bool Is_Deep_Water(const Landscape_Tile &tile) {
  // An override terrain hides the ground terrain, so a bridged or flooded tile is judged by what
  // lies on top.
  const Terrain_Blueprint *const terrain = tile.overrideTerrain != nullptr ? tile.overrideTerrain : tile.groundTerrain;
  return terrain != nullptr && terrain->Get_Name() == "Water";
}

}  // namespace

Passable_Region_Map &Passable_Region_Map::Instance() {
  static Passable_Region_Map map;
  return map;
}

void Passable_Region_Map::Build(Server_Landscape &landscape) {
  Clear();
  reference = Character_Blueprint::Registry.Find_By_Name("Peasant");
  if (reference == nullptr) {
    Diagnostic_Trace("The game set has no \"Peasant\": passable regions tell water from land only\n");
  }
  // The reference must be set by now, because the tile tests below read it.
  Build_Regions(landscape);
}

void Passable_Region_Map::Clear() {
  Region_Map::Clear();
  reference = nullptr;
}

// Without a reference walker every tile counts as passable.
bool Passable_Region_Map::Passes(const Landscape_Tile &tile) const {
  return reference == nullptr || reference->Can_Traverse_Server_Tile(tile);
}

bool Passable_Region_Map::Same_Class(const Landscape_Tile &a, const Landscape_Tile &b) const {
  // Both answers must agree: two impassable tiles still part if only one is water.
  return Is_Deep_Water(a) == Is_Deep_Water(b) && Passes(a) == Passes(b);
}

bool Passable_Region_Map::Starts_Blocked(const Landscape_Tile &first) const { return !Passes(first); }

bool Passable_Region_Map::Corner_Open(const Landscape_Tile &a, const Landscape_Tile &b) const {
  return Passes(a) && Passes(b);
}
