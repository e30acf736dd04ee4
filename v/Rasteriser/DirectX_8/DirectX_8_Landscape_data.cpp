/*
 * Keeps, for each tile of a landscape, the light direction at its four corners packed into
 * colours, and a grid of shadow pages that receive the tiles' light masks. The constructor
 * computes the corner vectors; a later texture change recomputes one tile, and a light change the
 * tiles around one point. Pages exist only between Prepare_Lighting_Pages and Drop_Lighting_Pages,
 * and outside that span uploads and resets do nothing.
 */
#include "v/Rasteriser/DirectX_8/DirectX_8_Landscape_data.h"

#include "core/Vec3_Arithmetic.h"
#include "v/Rasteriser/DirectX_8/Engine_Load_Progress_Callback.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"

#include <algorithm>
#include <cmath>

namespace DirectX_8 {

namespace {

float Sign(const float value) { return value >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

Specific_landscape_data::Specific_landscape_data(Rasteriser_driver &owner, Terrain_landscape &ground,
                                                 Engine_Load_Progress_Callback *const progress)
    : Driver_landscape_data(owner, ground), cornerLights(size_t{width} * height) {
  // The total matches the two loops below, one step per grid point and one per tile: 2 by 2 tiles
  // give 9 + 4 = 13.
  if (progress != nullptr) {
    progress->Begin_Landscape_Pass((width + 1) * (height + 1) + width * height);
  }
  for (uint32_t z = 0; z <= height; ++z) {
    for (uint32_t x = 0; x <= width; ++x) {
      Compute_Point_Light_Vectors(x, z);
      if (progress != nullptr) progress->Step_Landscape_Pass();
    }
  }
  for (uint32_t z = 0; z < height; ++z) {
    for (uint32_t x = 0; x < width; ++x) {
      Compute_Tile_Light_Vectors(x, z);
      if (progress != nullptr) progress->Step_Landscape_Pass();
    }
  }
  if (progress != nullptr) {
    progress->End_Pass();
  }
}

Specific_landscape_data::~Specific_landscape_data() = default;

// Expresses the light direction in the corner's own frame of tangent, normal and binormal, built
// from the tile's texture coordinates and the point's normal. Tiles meeting at one point share the
// normal but can get different colours, because their textures may be turned differently.
Colour Specific_landscape_data::Corner_Light_Vector(const uint32_t tileX, const uint32_t tileZ,
                                                    const uint32_t pointX, const uint32_t pointZ) const {
  const std::span<const uint8_t> codes = landscape->Tile_Codes();
  const size_t tile = size_t{tileZ} * width + tileX;
  const uint8_t code = tile < codes.size() ? codes[tile] : 0;
  const Terrain_landscape::Corner_Coordinates &uv = landscape->Tile_Texture_Coordinates(code);
  const auto &p0 = uv[0];
  const auto &p2 = uv[2];
  const auto &p3 = uv[3];
  const Vec3<float> n = landscape->Vertex_Normal(pointX, pointZ);
  Vec3<float> tangent;
  float handedness = 0.0f;
  if (p3[0] == p2[0]) {
    // The texture's u does not run along x: its axes are turned a quarter.
    const float d = Sign(p2[0] - p0[0]);
    tangent = {0.0f, -d * n.z, d * n.y};
    handedness = -d * Sign(p3[1] - p2[1]);
  } else {
    const float d = Sign(p3[0] - p2[0]);
    // Perpendicular to the normal by construction: a level normal (0, 1, 0) with d = 1 gives (1,
    // 0, 0) here and (0, 0, 1) in the turned case.
    tangent = {d * n.y, -d * n.x, 0.0f};
    handedness = d * Sign(p2[1] - p0[1]);
  }
  const float length = std::sqrt(tangent.Dot(tangent));
  // Both forms leave out one component of the normal, so the length can be below 1, or 0, which
  // must not be divided by.
  if (length > 0.0f) {
    tangent = {tangent.x / length, tangent.y / length, tangent.z / length};
  }
  const Vec3<float> c = Vec3_Cross(tangent, n);
  const Vec3<float> binormal{handedness * c.x, handedness * c.y, handedness * c.z};
  const Vec3<float> light = landscape->Get_Light_Direction(n);
  Colour colour;
  colour.From_Normal({tangent.Dot(light), n.Dot(light), binormal.Dot(light)});
  return colour;
}

void Specific_landscape_data::Compute_Point_Light_Vectors(const uint32_t x, const uint32_t z) {
  if (landscape == nullptr || x > width || z > height) {
    return;
  }
  // The up to four tiles meeting at the point, and which corner it is of each.
  for (uint32_t corner = 0; corner < 4; ++corner) {
    const uint32_t dx = corner & 1;
    const uint32_t dz = corner >> 1;
    // The coordinates are unsigned, so x < dx is tested before subtracting. Point (0, 0) keeps
    // only corner 0, of tile (0, 0).
    if (x < dx || z < dz || x - dx >= width || z - dz >= height) {
      continue;
    }
    const uint32_t tileX = x - dx;
    const uint32_t tileZ = z - dz;
    cornerLights[size_t{tileZ} * width + tileX][corner] = Corner_Light_Vector(tileX, tileZ, x, z);
  }
}

void Specific_landscape_data::Compute_Tile_Light_Vectors(const uint32_t x, const uint32_t z) {
  if (landscape == nullptr || x >= width || z >= height) {
    return;
  }
  for (uint32_t corner = 0; corner < 4; ++corner) {
    cornerLights[size_t{z} * width + x][corner] = Corner_Light_Vector(x, z, x + (corner & 1), z + (corner >> 1));
  }
}

void Specific_landscape_data::Tile_Texture_Changed(const Landscape &, const uint32_t x, const uint32_t z) {
  Compute_Tile_Light_Vectors(x, z);
}

void Specific_landscape_data::Point_Light_Changed(const Landscape &, const uint32_t x, const uint32_t z) {
  Compute_Point_Light_Vectors(x, z);
}

const std::array<Colour, 4> &Specific_landscape_data::Corner_Light_Vectors(const uint32_t x, const uint32_t z) const {
  static const std::array<Colour, 4> none{};
  // The fallback is static, so the returned reference stays valid for a tile outside the
  // landscape.
  return x < width && z < height ? cornerLights[size_t{z} * width + x] : none;
}

void Specific_landscape_data::Prepare_Lighting_Pages() {
  // The old pages go first, since the loop below appends to a list that Page indexes from 0.
  Drop_Lighting_Pages();
  // At least 1 keeps the next line from dividing by zero, and at most PAGE_SIDE keeps one or more
  // tiles on a page.
  texelsPerTile = std::clamp<uint32_t>(driver->shadow_density(), 1, PAGE_SIDE);
  tilesPerPageSide = PAGE_SIDE / texelsPerTile;
  // Rounds up so that a partly filled last page still exists: 100 tiles at 32 per page side need
  // (100 + 31) / 32 = 4 pages.
  pagesAcross = (width + tilesPerPageSide - 1) / tilesPerPageSide;
  pagesDown = (height + tilesPerPageSide - 1) / tilesPerPageSide;
  pages.reserve(size_t{pagesAcross} * pagesDown);
  for (uint32_t i = 0; i < pagesAcross * pagesDown; ++i) {
    pages.push_back(std::make_unique<Landscape_shadow_map>(*driver, *landscape));
  }
  Driver_landscape_data::Prepare_Lighting_Pages();
}

void Specific_landscape_data::Drop_Lighting_Pages() {
  Driver_landscape_data::Drop_Lighting_Pages();
  pages.clear();
  pagesAcross = 0;
  pagesDown = 0;
  // Zero here is what makes Upload_Tile_Light_Mask return before it divides by this value.
  tilesPerPageSide = 0;
}

Landscape_shadow_map *Specific_landscape_data::Page(const uint32_t across, const uint32_t down) const {
  if (across >= pagesAcross || down >= pagesDown) {
    return nullptr;
  }
  return pages[size_t{down} * pagesAcross + across].get();
}

Driver_dynamic_texture *Specific_landscape_data::Page_Texture(const uint32_t across, const uint32_t down) {
  Landscape_shadow_map *const page = Page(across, down);
  return page != nullptr ? page->Driver_Part() : nullptr;
}

void Specific_landscape_data::Upload_Tile_Light_Mask(const uint32_t x, const uint32_t z) {
  const Bitmap *const mask = Tile_Light_Mask(x, z);
  if (mask == nullptr || tilesPerPageSide == 0) {
    return;
  }
  // The quotient picks the page and the remainder the place on it: with 32 tiles per page side and
  // 8 texels per tile, x = 70 lands on page 2 at texel 6 * 8 = 48.
  Landscape_shadow_map *const page = Page(x / tilesPerPageSide, z / tilesPerPageSide);
  if (page == nullptr) {
    return;
  }
  // The conversion changes pixels in place, so it works on a copy and leaves the tile's own mask
  // as it was.
  Bitmap shade = *mask;
  shade.Mask_To_Shade();
  // A mask larger than a tile's texels would spill into its neighbours.
  const uint32_t side = std::min({shade.Get_Width(), shade.Get_Height(), texelsPerTile});
  page->Upload(shade, platform::Pixel_Rect{0, 0, side, side}, (x % tilesPerPageSide) * texelsPerTile,
               (z % tilesPerPageSide) * texelsPerTile);
}

void Specific_landscape_data::Reset_Pages() {
  if (pages.empty()) {
    return;
  }
  // One fully lit bitmap serves all the pages. It covers each whole page, so tile masks uploaded
  // before are overwritten and have to be uploaded again to show.
  Bitmap lit = Bitmap::Create_Mask(PAGE_SIDE);
  lit.Fill_Full();
  lit.Mask_To_Shade();
  for (const auto &page : pages) {
    page->Upload(lit, platform::Pixel_Rect{0, 0, PAGE_SIDE, PAGE_SIDE}, 0, 0);
  }
}

}  // namespace DirectX_8
