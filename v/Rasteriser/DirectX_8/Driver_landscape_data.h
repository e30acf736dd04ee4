#pragma once

#include <cstdint>

class Driver_dynamic_texture;
class Landscape;

// What a rasteriser keeps of one landscape beside the landscape itself: the
// light of every tile and the lighting pages the static shadows are drawn
// from. The landscape tells it what changed. This base keeps nothing and
// has no pages: it is what a landscape gets while no terrain renderer draws
// it (headless, or a driver without one), so every change goes nowhere.
class Driver_landscape_data {
 public:
  virtual ~Driver_landscape_data() = default;

  // Grid tiles and points, inside the landscape's grid.
  virtual void Refresh_Tile_Lighting(uint32_t x, uint32_t z) { (void)x, (void)z; }
  virtual void Tile_Texture_Changed(const Landscape &landscape, uint32_t x, uint32_t z) {
    (void)landscape, (void)x, (void)z;
  }
  virtual void Point_Light_Changed(const Landscape &landscape, uint32_t x, uint32_t z) {
    (void)landscape, (void)x, (void)z;
  }

  // The lighting pages are made by Prepare and freed by Drop; between the
  // two the page counts and textures can be read.
  virtual void Prepare_Lighting_Pages() {}
  virtual void Drop_Lighting_Pages() {}
  virtual uint32_t Pages_Across() const { return 0; }
  virtual uint32_t Pages_Down() const { return 0; }
  virtual uint32_t Tiles_Per_Page_Side() const { return 0; }
  // Null outside the pages.
  virtual Driver_dynamic_texture *Page_Texture(uint32_t across, uint32_t down) {
    (void)across, (void)down;
    return nullptr;
  }
};
