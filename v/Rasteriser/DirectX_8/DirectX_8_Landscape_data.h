#pragma once

#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Landscape_shadow_map.h"
#include "v/Rasteriser/DirectX_8/Driver_landscape_data.h"

#include <array>
#include <memory>
#include <vector>

class Engine_Load_Progress_Callback;

namespace DirectX_8 {

// The Direct3D driver's data of a landscape: the tangent-space light vector
// at every tile corner for bump-mapped terrain, and the static shadows as
// lighting pages of 256 x 256 texels.
class Specific_landscape_data : public Driver_landscape_data {
 public:
  static constexpr uint32_t PAGE_SIDE = Landscape_shadow_map::SIDE;

  // Computes every corner's light vector; progress (may be null) hears of
  // each point and tile done.
  Specific_landscape_data(Rasteriser_driver &driver, Terrain_landscape &landscape,
                          Engine_Load_Progress_Callback *progress);
  ~Specific_landscape_data() override;

  void Upload_Tile_Light_Mask(uint32_t x, uint32_t z) override;
  void Reset_Pages() override;
  void Tile_Texture_Changed(const Landscape &landscape, uint32_t x, uint32_t z) override;
  void Point_Light_Changed(const Landscape &landscape, uint32_t x, uint32_t z) override;
  void Prepare_Lighting_Pages() override;
  void Drop_Lighting_Pages() override;
  uint32_t Pages_Across() const override { return pagesAcross; }
  uint32_t Pages_Down() const override { return pagesDown; }
  uint32_t Tiles_Per_Page_Side() const override { return tilesPerPageSide; }
  Driver_dynamic_texture *Page_Texture(uint32_t across, uint32_t down) override;

  // Light vectors of the tile's corners (x, z), (x + 1, z), (x, z + 1),
  // (x + 1, z + 1), each a direction packed as a colour.
  const std::array<Colour, 4> &Corner_Light_Vectors(uint32_t x, uint32_t z) const;
  Landscape_shadow_map *Page(uint32_t across, uint32_t down) const;
  uint32_t Texels_Per_Tile() const { return texelsPerTile; }

  // The light vectors around point (x, z) and of one tile's four corners.
  void Compute_Point_Light_Vectors(uint32_t x, uint32_t z);
  void Compute_Tile_Light_Vectors(uint32_t x, uint32_t z);

 private:
  // The light vector of one corner of a tile.
  Colour Corner_Light_Vector(uint32_t tileX, uint32_t tileZ, uint32_t pointX, uint32_t pointZ) const;

  std::vector<std::array<Colour, 4>> cornerLights;
  std::vector<std::unique_ptr<Landscape_shadow_map>> pages;
  uint32_t pagesAcross = 0;
  uint32_t pagesDown = 0;
  uint32_t tilesPerPageSide = 0;
  uint32_t texelsPerTile = 0;
};

}  // namespace DirectX_8
