#include "terrain/Landscape_Tile_Grid.h"

#include "terrain/Landscape.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Vec3<float> UP = {0.0f, 1.0f, 0.0f};

}  // namespace

Landscape_Tile_Grid::Landscape_Tile_Grid(const uint32_t gridWidth, const uint32_t gridHeight, const uint32_t gridEdge)
    : width(gridWidth),
      height(gridHeight),
      edge(gridEdge),
      tiles(size_t{gridWidth} * gridHeight),
      steepestNormals(size_t{gridWidth} * gridHeight, UP) {}

bool Landscape_Tile_Grid::Inside(const int32_t column, const int32_t row) const {
  return column >= 0 && row >= 0 && static_cast<uint32_t>(column) < width && static_cast<uint32_t>(row) < height;
}

size_t Landscape_Tile_Grid::Index_Of(const int32_t column, const int32_t row) const {
  return static_cast<size_t>(row) * width + static_cast<size_t>(column);
}

Landscape_Tile *Landscape_Tile_Grid::Get_Tile(const int32_t column, const int32_t row) {
  return Inside(column, row) ? &tiles[Index_Of(column, row)] : nullptr;
}

Landscape_Tile *Landscape_Tile_Grid::Get_Tile_Unchecked(const int32_t column, const int32_t row) {
  return &tiles[Index_Of(column, row)];
}

Landscape_Tile *Landscape_Tile_Grid::Get_Tile_At_Position(const float x, const float z) {
  const float column = std::floor(x / Landscape::TILE_SIZE) + static_cast<float>(edge);
  const float row = std::floor(z / Landscape::TILE_SIZE) + static_cast<float>(edge);
  // Positions far off the grid (or not numbers) would not fit an index.
  if (!(column >= 0.0f && row >= 0.0f && column < static_cast<float>(width) && row < static_cast<float>(height))) {
    return nullptr;
  }
  return Get_Tile(static_cast<int32_t>(column), static_cast<int32_t>(row));
}

Vec3<float> Landscape_Tile_Grid::Get_Steepest_Normal(const Landscape_Tile &tile) const {
  if (tiles.empty() || &tile < tiles.data() || &tile >= tiles.data() + tiles.size()) {
    return UP;
  }
  return steepestNormals[static_cast<size_t>(&tile - tiles.data())];
}

Vec3<float> Landscape_Tile_Grid::Get_Steepest_Normal_At(const int32_t column, const int32_t row) const {
  return Inside(column, row) ? steepestNormals[Index_Of(column, row)] : UP;
}

void Landscape_Tile_Grid::Set_Steepest_Normal(const int32_t column, const int32_t row, const Vec3<float> &normal) {
  if (Inside(column, row)) {
    steepestNormals[Index_Of(column, row)] = normal;
  }
}

void Landscape_Tile_Grid::Set_Water_Terrains(Terrain_Blueprint *const waterTerrain,
                                             Terrain_Blueprint *const shallowWaterTerrain) {
  water = waterTerrain;
  shallowWater = shallowWaterTerrain;
}

void Landscape_Tile_Grid::Take_Steepest_Normals(const Landscape &landscape) {
  const uint32_t columns = std::min(width, landscape.Width());
  const uint32_t rows = std::min(height, landscape.Height());
  for (uint32_t row = 0; row < rows; row++) {
    for (uint32_t column = 0; column < columns; column++) {
      const Vec3<float> &a = landscape.Normal_A(column, row);
      const Vec3<float> &b = landscape.Normal_B(column, row);
      steepestNormals[Index_Of(static_cast<int32_t>(column), static_cast<int32_t>(row))] = a.y < b.y ? a : b;
    }
  }
}
