/*
 * Answers the rasteriser's questions about water, shade, clipping, shadows and materials from the
 * landscape's own tables. Each table may still be absent, and then a default keeps drawing
 * possible: tiles count as seen, shades pass unchanged, clipping is asked for and materials are
 * null. The row methods give the same answers as their single-tile partners for a run of tiles, so
 * a change to one of a pair belongs in the other too.
 */
#include "terrain/Landscape.h"

#include "terrain/Landscape_block_bounds.h"
#include "terrain/Terrain_texture_set.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

#include <algorithm>

// What the rasteriser reads of the grid, answered from the landscape's own
// tables.

Landscape::Tile_Water Landscape::Water_Of_Tile(const uint32_t x, const uint32_t z) const {
  // Reads the lake map directly, without asking Lakes_Enabled as Pick_Tile does.
  const uint16_t entry = lakeMap.Get_Tile_Entry(x, z);
  if (!Lake_Map::Entry_Has_Water(entry)) {
    return Tile_Water::DRY;
  }
  return Lake_Map::Entry_Not_Full(entry) ? Tile_Water::PARTLY : Tile_Water::FULL;
}

float Landscape::Water_Level(const uint32_t x, const uint32_t z) const {
  const Lake_Map::Lake *const lake = lakeMap.Get_Lake(x, z);
  // A dry tile's 0 cannot be told from a lake at level 0, so ask Water_Of_Tile first.
  return lake != nullptr ? lake->level : 0.0f;
}

void Landscape::Under_Water_Colours(const uint32_t x, const uint32_t z, std::array<Colour, 4> &diffuse,
                                    std::array<Colour, 4> &specular) const {
  // Ground under a lake takes the water's tint and keeps its distance fog.
  const uint32_t corners[4][2] = {{x, z}, {x + 1, z}, {x, z + 1}, {x + 1, z + 1}};
  for (size_t i = 0; i < 4; ++i) {
    const size_t point = Point_Index(corners[i][0], corners[i][1]);
    diffuse[i] = Colour{waterColours[point]};
    // Only the top byte survives: a vertex colour of 0x80FF2010 gives 0x80000000.
    specular[i] = Colour{vertexColours[point] & 0xFF000000u};
  }
}

uint8_t Landscape::Shade_Vertex(const uint32_t x, const uint32_t z, const uint8_t base) const {
  return visibility != nullptr ? visibility->Shade_Vertex(x, z, base) : base;
}

bool Landscape::Tile_Seen(const uint32_t x, const uint32_t z) const {
  // The count is looked up one column and one row further on; widening first keeps the addition
  // from wrapping.
  return visibility == nullptr || visibility->Count(int64_t{x} + 1, int64_t{z} + 1) != 0;
}

bool Landscape::Tile_Needs_Clipping(const uint32_t x, const uint32_t z) const {
  return blockBounds == nullptr || blockBounds->Tile_Needs_Clipping(x, z);
}

bool Landscape::Tile_Has_Static_Shadow(const uint32_t x, const uint32_t z) const {
  // The column needs its own check, as an x past the width would index into the next row. An empty
  // flag table means no shadows.
  return x < width && z < height && !shadowFlags.empty() && shadowFlags[Tile_Index(x, z)] != 0;
}

Cached_material *Landscape::Tile_Material(const uint32_t x, const uint32_t z, const uint32_t level) const {
  if (textureSet == nullptr) {
    return nullptr;
  }
  if (level >= 2) {
    const uint32_t side = landscapeData != nullptr ? landscapeData->Tiles_Per_Page_Side() : 0;
    if (side == 0) {
      return nullptr;
    }
    // Both divisions drop the remainder on purpose. With 8 tiles to a page side and 4 pages
    // across, tile (19, 10) is in page column 2 of page row 1: 1 * 4 + 2 = 6.
    const size_t page = size_t{z / side} * landscapeData->Pages_Across() + x / side;
    const auto pages = textureSet->Lighting_Pages();
    return page < pages.size() ? pages[page] : nullptr;
  }
  // This local list hides the member of the same name; the two-argument Tile_Material below still
  // reads the member's byte for the tile. A byte past the end of the list gives null.
  const auto materials = level == 0 ? textureSet->First_Form() : textureSet->Second_Form();
  const uint8_t material = Tile_Material(x, z);
  return material < materials.size() ? materials[material] : nullptr;
}

void Landscape::Row_Water(const uint32_t z, const uint32_t first, const std::span<Tile_Water> out) const {
  for (size_t i = 0; i < out.size(); ++i) {
    // Naming the class binds the call directly, without a virtual dispatch for each tile.
    out[i] = Landscape::Water_Of_Tile(first + static_cast<uint32_t>(i), z);
  }
}

void Landscape::Row_Needs_Clipping(const uint32_t z, const uint32_t first, const std::span<uint8_t> out) const {
  if (blockBounds == nullptr) {
    std::fill(out.begin(), out.end(), uint8_t{1});
    return;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = blockBounds->Tile_Needs_Clipping(first + static_cast<uint32_t>(i), z) ? 1 : 0;
  }
}

void Landscape::Row_Materials(const uint32_t z, const uint32_t first, const uint32_t level,
                              const std::span<Cached_material *> out) const {
  // Lighting pages change along the row, so these levels go tile by tile. The lower levels share
  // one list, fetched once below.
  if (textureSet == nullptr || level >= 2) {
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] = Landscape::Tile_Material(first + static_cast<uint32_t>(i), z, level);
    }
    return;
  }
  const auto forms = level == 0 ? textureSet->First_Form() : textureSet->Second_Form();
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t material = Tile_Material(first + static_cast<uint32_t>(i), z);
    out[i] = material < forms.size() ? forms[material] : nullptr;
  }
}

bool Landscape::Row_Has_Static_Shadow(const uint32_t z, const uint32_t first, const uint32_t count) const {
  if (z >= height || first >= width || shadowFlags.empty()) {
    return false;
  }
  const auto row = shadowFlags.begin() + static_cast<std::ptrdiff_t>(Tile_Index(first, z));
  // The run is cut at the row's end: 8 tiles from column 60 of a grid 64 wide look at 4 flags. The
  // check on first above keeps this subtraction from wrapping.
  return std::any_of(row, row + std::min(count, width - first), [](const uint8_t flag) { return flag != 0; });
}

void Landscape::Shade_Vertices(const std::span<const Grid_point> points, const std::span<const uint8_t> base,
                               const std::span<uint8_t> out) const {
  // The shortest span sets the count; entries of out beyond it are left as they were.
  const size_t count = std::min({points.size(), base.size(), out.size()});
  if (visibility == nullptr) {
    std::copy_n(base.begin(), count, out.begin());
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    out[i] = visibility->Shade_Vertex(points[i].x, points[i].z, base[i]);
  }
}

Cached_material *Landscape::Water_Material() const {
  return textureSet != nullptr ? textureSet->Water_Surface() : nullptr;
}

uint32_t Landscape::Shadow_Mask_Side() const {
  // One mask texel per lighting-page texel of the tile.
  return rasteriser != nullptr ? rasteriser->shadow_density() : 1;
}
