#pragma once

#include "core/Vec3.h"
#include "terrain/Landscape_Tile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Landscape;
class Terrain_Blueprint;

// The tiles of one side's landscape, width x height of them with an edge of
// tiles outside the play area; world coordinates start at the play area's
// corner. Each tile keeps the steeper of its two triangle normals.
class Landscape_Tile_Grid {
 public:
  Landscape_Tile_Grid(uint32_t width, uint32_t height, uint32_t edge);

  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }

  // Null outside the grid.
  Landscape_Tile *Get_Tile(int32_t column, int32_t row);
  // The column and row must lie inside the grid.
  Landscape_Tile *Get_Tile_Unchecked(int32_t column, int32_t row);
  // The tile under a world position; null off the grid.
  Landscape_Tile *Get_Tile_At_Position(float x, float z);

  // Of the tile's two triangle normals the one with the smaller y; straight
  // up for a tile that is not one of this grid's.
  Vec3<float> Get_Steepest_Normal(const Landscape_Tile &tile) const;
  Vec3<float> Get_Steepest_Normal_At(int32_t column, int32_t row) const;
  // Set by whoever shapes the ground; ignored outside the grid.
  void Set_Steepest_Normal(int32_t column, int32_t row, const Vec3<float> &normal);
  // Every tile's steeper triangle normal from the landscape's ground.
  void Take_Steepest_Normals(const Landscape &landscape);

  // The game set's "Water" and "Shallow Water" terrains, looked up by the
  // builder of the landscape; null when the game set has none.
  void Set_Water_Terrains(Terrain_Blueprint *water, Terrain_Blueprint *shallowWater);
  const Terrain_Blueprint *Get_Water() const { return water; }
  const Terrain_Blueprint *Get_Shallow_Water() const { return shallowWater; }

 private:
  bool Inside(int32_t column, int32_t row) const;
  size_t Index_Of(int32_t column, int32_t row) const;

  uint32_t width;
  uint32_t height;
  uint32_t edge;
  std::vector<Landscape_Tile> tiles;
  std::vector<Vec3<float>> steepestNormals;
  Terrain_Blueprint *water = nullptr;
  Terrain_Blueprint *shallowWater = nullptr;
};
