/*
 * Answers questions about a run of tiles or a list of points by asking the single-tile and
 * single-point methods one after another. Entry i of a row's answers belongs to tile first + i, so
 * the length of out decides how many tiles are asked.
 */
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"

#include <algorithm>

void Terrain_landscape::Row_Water(const uint32_t z, const uint32_t first, const std::span<Tile_Water> out) const {
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = Water_Of_Tile(first + static_cast<uint32_t>(i), z);
  }
}

void Terrain_landscape::Row_Needs_Clipping(const uint32_t z, const uint32_t first, const std::span<uint8_t> out) const {
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = Tile_Needs_Clipping(first + static_cast<uint32_t>(i), z) ? 1 : 0;
  }
}

void Terrain_landscape::Row_Materials(const uint32_t z, const uint32_t first, const uint32_t level,
                                      const std::span<Cached_material *> out) const {
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = Tile_Material(first + static_cast<uint32_t>(i), z, level);
  }
}

// Stops at the first tile with a shadow; a count of 0 gives false.
bool Terrain_landscape::Row_Has_Static_Shadow(const uint32_t z, const uint32_t first, const uint32_t count) const {
  for (uint32_t x = first; x < first + count; ++x) {
    if (Tile_Has_Static_Shadow(x, z)) {
      return true;
    }
  }
  return false;
}

void Terrain_landscape::Shade_Vertices(const std::span<const Grid_point> points, const std::span<const uint8_t> base,
                                       const std::span<uint8_t> out) const {
  // The shortest span sets the count; entries of out beyond it keep their old values.
  const size_t count = std::min({points.size(), base.size(), out.size()});
  for (size_t i = 0; i < count; ++i) {
    out[i] = Shade_Vertex(points[i].x, points[i].z, base[i]);
  }
}
