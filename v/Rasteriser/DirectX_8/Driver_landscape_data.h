#pragma once

#include "v/Structures/Bitmap.h"

#include <cstdint>
#include <vector>

class Driver_dynamic_texture;
class Landscape;
class Rasteriser_driver;
class Terrain_landscape;

// What a rasteriser keeps of one landscape beside the landscape itself: the
// light mask of every tile and the lighting pages the static shadows are
// drawn from. The landscape tells it what changed. This base keeps the masks
// but has no pages: it is what a landscape gets from a driver without a
// terrain renderer (headless), so uploads go nowhere.
class Driver_landscape_data {
 public:
  // No landscape: no masks, every tile operation does nothing.
  Driver_landscape_data() = default;
  // Both borrowed. While the data lives the driver knows the landscape, so
  // that new graphics settings reach it; the data must not outlive the
  // driver.
  Driver_landscape_data(Rasteriser_driver &driver, Terrain_landscape &landscape);
  virtual ~Driver_landscape_data();
  Driver_landscape_data(const Driver_landscape_data &) = delete;
  Driver_landscape_data &operator=(const Driver_landscape_data &) = delete;

  // Puts a tile's light mask into its lighting page.
  virtual void Upload_Tile_Light_Mask(uint32_t x, uint32_t z) { (void)x, (void)z; }
  // Every lighting page back to fully lit.
  virtual void Reset_Pages() {}

  // After the device came back: the tile's mask is uploaded again.
  virtual void Refresh_Tile_Lighting(uint32_t x, uint32_t z) { Refresh_Tile(x, z); }
  // A tile's texture placement changed: its corner light vectors follow.
  virtual void Tile_Texture_Changed(const Landscape &landscape, uint32_t x, uint32_t z) {
    (void)landscape, (void)x, (void)z;
  }
  // A point's height or normal changed: the light vectors of the corners
  // meeting there follow.
  virtual void Point_Light_Changed(const Landscape &landscape, uint32_t x, uint32_t z) {
    (void)landscape, (void)x, (void)z;
  }

  // The lighting pages and the masks are made by Prepare (every tile fully
  // lit) and freed by Drop; between the two the page counts and textures
  // can be read and the tiles darkened.
  virtual void Prepare_Lighting_Pages();
  virtual void Drop_Lighting_Pages();
  virtual uint32_t Pages_Across() const { return 0; }
  virtual uint32_t Pages_Down() const { return 0; }
  virtual uint32_t Tiles_Per_Page_Side() const { return 0; }
  // Null outside the pages.
  virtual Driver_dynamic_texture *Page_Texture(uint32_t across, uint32_t down) {
    (void)across, (void)down;
    return nullptr;
  }

  // The landscape's shadow code draws a shape into the working mask, then
  // darkens or lightens the tiles it covers by it (one step per shape, so
  // overlapping shadows add up and come off again exactly).
  Bitmap &Working_Mask() { return workingMask; }
  void Darken_Tile(uint32_t x, uint32_t z);
  // True when any byte it raised is still below fully lit.
  bool Lighten_Tile(uint32_t x, uint32_t z);
  void Refresh_Tile(uint32_t x, uint32_t z);
  // Null off the grid or while no masks are made.
  const Bitmap *Tile_Light_Mask(uint32_t x, uint32_t z) const;

  // Null for the data made without a landscape.
  Terrain_landscape *Data_Landscape() const { return landscape; }
  uint32_t Tiles_Across() const { return width; }
  uint32_t Tiles_Down() const { return height; }

 protected:
  Rasteriser_driver *driver = nullptr;
  Terrain_landscape *landscape = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;

 private:
  Bitmap *Mask(uint32_t x, uint32_t z);

  Bitmap workingMask;
  // Row after row, one per tile.
  std::vector<Bitmap> tileMasks;
};
