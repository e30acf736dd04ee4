#pragma once

#include "orders/Region_Map.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct Tile_Search_Node;

// The path finder's regions: tiles of the same effective terrain (the lake's
// water over the ground's own) and the same slope class. Regions that no
// walker can use are blocked; the water regions are listed for searches
// that end at a shore. The map also holds, per tile, the tile search's open
// and closed node, so that a search finds a tile's node without looking.
class Terrain_Region_Map : public Region_Map {
 public:
  // The upward component of a steepest normal at or below which a dry tile
  // is too steep to stand on: a slope of 45 degrees.
  static constexpr float STEEP_NORMAL_Y = 0.70710677f;

  // The one map of the running game.
  static Terrain_Region_Map &Instance();

  // Built when the level takes its landscape on; drops what it held.
  void Build(Server_Landscape &landscape);
  void Take_On(Server_Landscape &landscape) override { Build(landscape); }
  void Clear() override;

  // Null outside the grid.
  const Tile_Region *Region_Record_At(float x, float z) const;
  bool Is_Dry_Steep_Tile(const Landscape_Tile &tile) const;

  // In ascending id.
  const std::vector<const Tile_Region *> &Water_Regions() const { return waterRegions; }
  // The terrains a shore search lands on: those of the character "Archer",
  // 0 when the game set has none.
  uint64_t Shore_Terrain_Mask() const { return shoreTerrainMask; }

  // The tile search's node of a tile (index column + row * columns), open
  // or closed by its own flag, null when it has none. One cell a tile keeps
  // the search's working memory small. The index must lie inside the grid.
  Tile_Search_Node *&Tile_Node(size_t index) { return tileNodes[index]; }
  // The open heap slot of the tile's open node, kept by the heap so that a
  // node lowered in place finds its slot without the heap touching nodes.
  int32_t &Open_Slot(size_t index) { return openSlots[index]; }
  size_t Index_Cells() const { return openSlots.size(); }

 protected:
  bool Same_Class(const Landscape_Tile &a, const Landscape_Tile &b) const override;
  bool Starts_Blocked(const Landscape_Tile &first) const override;
  bool Corner_Open(const Landscape_Tile &a, const Landscape_Tile &b) const override;

 private:
  void Propagate_Blocked();
  void List_Water_Regions();

  std::vector<const Tile_Region *> waterRegions;
  uint64_t shoreTerrainMask = 0;
  std::vector<Tile_Search_Node *> tileNodes;
  std::vector<int32_t> openSlots;
};
