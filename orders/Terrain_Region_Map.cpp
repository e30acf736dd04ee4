/*
 * Groups the landscape's tiles into regions for the path finder, with Same_Class, Starts_Blocked
 * and Corner_Open supplying the rules to the base map. Build empties the old map and sizes the
 * per-tile cells before the regions are made; blocking dead ends and listing water come last
 * because both walk the finished regions. Tile_Search then keeps its nodes in those cells.
 */
#include "orders/Terrain_Region_Map.h"

#include "gameset/Character_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "terrain/Server_Landscape.h"

namespace {

// The ground a walker meets: a lake's water over the tile's own terrain.
const Terrain_Blueprint *Effective_Terrain(const Landscape_Tile &tile) {
  return tile.overrideTerrain != nullptr ? tile.overrideTerrain : tile.groundTerrain;
}

bool Is_Water_Name(const Terrain_Blueprint *const terrain) {
  return terrain != nullptr && (terrain->Get_Name() == "Water" || terrain->Get_Name() == "Shallow Water");
}

}  // namespace

Terrain_Region_Map &Terrain_Region_Map::Instance() {
  static Terrain_Region_Map map;
  return map;
}

void Terrain_Region_Map::Build(Server_Landscape &landscape) {
  Clear();
  const Character_Blueprint *const archer = Character_Blueprint::Registry.Find_By_Name("Archer");
  shoreTerrainMask = archer != nullptr ? archer->Get_Terrain_Mask() : 0;
  const size_t tiles = static_cast<size_t>(landscape.Columns()) * landscape.Rows();
  tileNodes.assign(tiles, nullptr);
  openSlots.assign(tiles, -1);
  Build_Regions(landscape);
  Propagate_Blocked();
  List_Water_Regions();
}

void Terrain_Region_Map::Clear() {
  Region_Map::Clear();
  // The list borrows its pointers from the base map's regions, so it has to be emptied along with
  // them.
  waterRegions.clear();
  shoreTerrainMask = 0;
  tileNodes.clear();
  tileNodes.shrink_to_fit();
  openSlots.clear();
  openSlots.shrink_to_fit();
}

const Tile_Region *Terrain_Region_Map::Region_Record_At(const float x, const float z) const {
  return Region_By_Id(Region_At(x, z));
}

bool Terrain_Region_Map::Is_Dry_Steep_Tile(const Landscape_Tile &tile) const {
  // A tile with a lake over it never counts as steep, whatever its slope. Otherwise the upward
  // part of the normal decides: 0.6 is steep, 0.8 is not.
  return tile.overrideTerrain == nullptr && Source() != nullptr &&
         Source()->Get_Steepest_Normal(tile).y <= STEEP_NORMAL_Y;
}

bool Terrain_Region_Map::Same_Class(const Landscape_Tile &a, const Landscape_Tile &b) const {
  return Effective_Terrain(a) == Effective_Terrain(b) && Is_Dry_Steep_Tile(a) == Is_Dry_Steep_Tile(b);
}

bool Terrain_Region_Map::Starts_Blocked(const Landscape_Tile &first) const { return Is_Dry_Steep_Tile(first); }

bool Terrain_Region_Map::Corner_Open(const Landscape_Tile &a, const Landscape_Tile &b) const {
  return !Is_Dry_Steep_Tile(a) && !Is_Dry_Steep_Tile(b);
}

// A region that leads nowhere a walker could go is of no use to the region
// search either. One pass in ascending id: a region blocked here counts as
// blocked for those after it.
void Terrain_Region_Map::Propagate_Blocked() {
  for (const auto &[id, region] : Regions()) {
    bool open = false;
    for (const auto &[neighbourId, tiles] : region->neighbours) {
      const Tile_Region *const neighbour = Region_By_Id(neighbourId);
      if (neighbour != nullptr && neighbour->blocked == 0) {
        open = true;
        break;
      }
    }
    // With neighbours 3 and 7 both blocked, this region becomes blocked; one open neighbour leaves
    // its flag as it was. A region with no neighbours is blocked too.
    if (!open) {
      region->blocked = 1;
    }
  }
}

void Terrain_Region_Map::List_Water_Regions() {
  for (const auto &[id, region] : Regions()) {
    // One tile can speak for the region, since its tiles share the same effective terrain.
    if (Is_Water_Name(Effective_Terrain(*region->firstTile))) {
      waterRegions.push_back(region.get());
    }
  }
}
