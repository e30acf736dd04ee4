#pragma once

#include "core/Vec3.h"
#include "terrain/Footprint_Tile.h"
#include "terrain/Landscape_Tile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <span>
#include <vector>

class Landscape;
class Terrain_Blueprint;
class pm_scenario;

// The game tiles over a landscape's play area, as each side keeps them:
// columns x rows tiles of 5 x 5 world units, row-major, tile (x, z) covering
// world [5x, 5x + 5) x [5z, 5z + 5). Coordinates are playable tiles from 0.
// Each tile keeps the steeper of its two triangle normals.
class Landscape_Tile_Grid {
 public:
  static constexpr float TILE_SIZE = 5.0f;
  static constexpr float TILES_PER_UNIT = 1.0f / TILE_SIZE;

  explicit Landscape_Tile_Grid(uint32_t columns = 0, uint32_t rows = 0);

  uint32_t Columns() const { return columns; }
  uint32_t Rows() const { return rows; }

  // Null without tiles or outside them; negative coordinates are outside.
  Landscape_Tile *Get_Tile(int32_t x, int32_t z);
  const Landscape_Tile *Get_Tile(int32_t x, int32_t z) const;
  // The coordinates must lie inside the grid.
  Landscape_Tile *Get_Tile_Unchecked(int32_t x, int32_t z) { return &tiles[Index_Of(x, z)]; }
  // The tile under a world position; null off the grid and for positions
  // that are not numbers.
  Landscape_Tile *Get_Tile_At_Position(float x, float z);
  Landscape_Tile *Get_Tile_At_Position(const Vec3<float> &position) {
    return Get_Tile_At_Position(position.x, position.z);
  }
  // False, leaving x and z alone, for a tile that is not one of this grid's.
  bool Get_Tile_Coordinates(const Landscape_Tile &tile, int32_t &x, int32_t &z) const;

  // Null beyond the grid's edge; the tile must be one of this grid's.
  Landscape_Tile *Tile_Neighbour_Z_Plus(const Landscape_Tile &tile) { return Neighbour_Of(tile, 0, 1); }
  Landscape_Tile *Tile_Neighbour_Z_Minus(const Landscape_Tile &tile) { return Neighbour_Of(tile, 0, -1); }
  Landscape_Tile *Tile_Neighbour_X_Plus(const Landscape_Tile &tile) { return Neighbour_Of(tile, 1, 0); }
  Landscape_Tile *Tile_Neighbour_X_Minus(const Landscape_Tile &tile) { return Neighbour_Of(tile, -1, 0); }
  Landscape_Tile *Tile_Neighbour_X_Plus_Z_Plus(const Landscape_Tile &tile) { return Neighbour_Of(tile, 1, 1); }
  Landscape_Tile *Tile_Neighbour_X_Plus_Z_Minus(const Landscape_Tile &tile) { return Neighbour_Of(tile, 1, -1); }
  Landscape_Tile *Tile_Neighbour_X_Minus_Z_Minus(const Landscape_Tile &tile) { return Neighbour_Of(tile, -1, -1); }
  Landscape_Tile *Tile_Neighbour_X_Minus_Z_Plus(const Landscape_Tile &tile) { return Neighbour_Of(tile, -1, 1); }

  // Of the tile's two triangle normals the one with the smaller y, A on a
  // tie; straight up for a tile that is not one of this grid's.
  Vec3<float> Get_Steepest_Normal(const Landscape_Tile &tile) const;
  Vec3<float> Get_Steepest_Normal_At(int32_t x, int32_t z) const;
  // Set by whoever shapes the ground; ignored outside the grid.
  void Set_Steepest_Normal(int32_t x, int32_t z, const Vec3<float> &normal);
  // Every tile's steeper triangle normal from the landscape's ground, whose
  // play area this grid covers. Run again for ground that was levelled.
  void Take_Steepest_Normals(const Landscape &landscape);

  // The game set's "Water" and "Shallow Water" terrains, looked up by the
  // builder of the landscape; null when the game set has none.
  void Set_Water_Terrains(Terrain_Blueprint *water, Terrain_Blueprint *shallowWater);
  Terrain_Blueprint *Get_Water() const { return water; }
  Terrain_Blueprint *Get_Shallow_Water() const { return shallowWater; }

  // Visits every occupant of the tiles in columns [x0, x1] and rows
  // [z0, z1], row by row, each tile's in its order. The bounds must lie
  // inside the grid.
  template <typename Visit>
  void For_Occupants_In(const int32_t x0, const int32_t x1, const int32_t z0, const int32_t z1, Visit &&visit) {
    for (int32_t z = z0; z <= z1; ++z) {
      for (int32_t x = x0; x <= x1; ++x) {
        for (Network_Aware_Object *const occupant : Get_Tile_Unchecked(x, z)->Occupants()) {
          visit(occupant);
        }
      }
    }
  }

  // Visits every occupant of the tiles within rx columns and rz rows of the
  // tile under the position, cut at the grid's edges; nothing when the
  // position is off the grid.
  template <typename Visit>
  void For_Occupants_Around(const Vec3<float> &position, const uint32_t rx, const uint32_t rz, Visit &&visit) {
    const Landscape_Tile *const centre = Get_Tile_At_Position(position);
    int32_t x = 0;
    int32_t z = 0;
    if (centre == nullptr || !Get_Tile_Coordinates(*centre, x, z)) {
      return;
    }
    // In 64 bits: the radii are unsigned and may reach past either end.
    const int64_t x0 = std::max<int64_t>(0, int64_t{x} - rx);
    const int64_t x1 = std::min<int64_t>(int64_t{Columns()} - 1, int64_t{x} + rx);
    const int64_t z0 = std::max<int64_t>(0, int64_t{z} - rz);
    const int64_t z1 = std::min<int64_t>(int64_t{Rows()} - 1, int64_t{z} + rz);
    For_Occupants_In(static_cast<int32_t>(x0), static_cast<int32_t>(x1), static_cast<int32_t>(z0),
                     static_cast<int32_t>(z1), visit);
  }

  // Visits every occupant of the listed tiles whose ground was not levelled
  // over (levelled tiles keep their own height), from a copy of each tile's
  // list: an occupant set down again may leave the tile on the way.
  template <typename Visit>
  void For_Occupants_To_Resettle(const std::span<const Tile_Coordinate> tiles, Visit &&visit) {
    for (const Tile_Coordinate &coordinate : tiles) {
      const Landscape_Tile *const tile = Get_Tile(coordinate.x, coordinate.z);
      if (tile == nullptr || tile->overrideTerrain != nullptr) {
        continue;
      }
      const std::list<Network_Aware_Object *> occupants = tile->Occupants();
      for (Network_Aware_Object *const occupant : occupants) {
        visit(occupant);
      }
    }
  }

 protected:
  // Replaces the tiles with columns x rows new ones.
  void Lay_Tiles(uint32_t newColumns, uint32_t newRows);
  // New tiles over the play area of the ground built from the scenario, each
  // with its steeper normal and the game set's terrain for its texture group.
  void Lay_Map(const pm_scenario &scenario, const Landscape &ground);
  // "Water", "Shallow Water" or nothing on every tile, as the ground's lakes
  // cover it.
  void Lay_Lake_Water(const Landscape &ground);
  bool Inside(int32_t x, int32_t z) const {
    return static_cast<uint32_t>(x) < columns && static_cast<uint32_t>(z) < rows;
  }
  size_t Index_Of(int32_t x, int32_t z) const { return static_cast<size_t>(z) * columns + static_cast<size_t>(x); }
  // False for a tile that is not one of this grid's.
  bool Index_Of_Tile(const Landscape_Tile &tile, size_t &index) const;

 private:
  Landscape_Tile *Neighbour_Of(const Landscape_Tile &tile, int32_t dx, int32_t dz);

  uint32_t columns = 0;
  uint32_t rows = 0;
  std::vector<Landscape_Tile> tiles;
  std::vector<Vec3<float>> steepestNormals;
  Terrain_Blueprint *water = nullptr;
  Terrain_Blueprint *shallowWater = nullptr;
};
