#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Vec2.h"

#include <cstdint>

class Mesh;

// What a model standing on the ground needs of the landscape: whether a
// place lies on it, the height of the ground there, and for drawn models its
// height grid, its shadow masks and what the player has explored. A ground
// of heights only keeps the defaults: no grid, no shadow masks, nothing
// hidden.
class Ground_heights {
 public:
  virtual ~Ground_heights() = default;
  // From the lower bounds inclusive to the upper bounds exclusive.
  virtual bool Contains(float x, float z) const = 0;
  virtual float Height_At(float x, float z) const = 0;

  // The tile under a world place; false outside the playable box or
  // without a height grid.
  virtual bool Tile_At(float x, float z, uint16_t &column, uint16_t &row) const {
    (void)x, (void)z, (void)column, (void)row;
    return false;
  }
  // The height of the grid vertex at playable column and row (tile corners;
  // one more than the tiles each way). Only asked after Tile_At succeeded.
  virtual float Vertex_Height(uint32_t column, uint32_t row) const {
    (void)column, (void)row;
    return 0.0f;
  }
  // Added to a world x and z to reach the grid's own space.
  virtual Vec2<float> Grid_Offset() const { return {0.0f, 0.0f}; }
  // Whether the player has any viewer on the tile at that grid place
  // (counted from the grid's corner, edge included); outside the playable
  // tiles nothing is explored.
  virtual bool Explored(int32_t gridColumn, int32_t gridRow) const {
    (void)gridColumn, (void)gridRow;
    return true;
  }
  // Darken or lighten the shadow masks under the mesh at that matrix (in
  // the grid's space).
  virtual void Add_Object_Shadow(const Mesh &mesh, const Matrix3x4_template<float> &matrix) {
    (void)mesh, (void)matrix;
  }
  virtual void Remove_Object_Shadow(const Mesh &mesh, const Matrix3x4_template<float> &matrix) {
    (void)mesh, (void)matrix;
  }
};
