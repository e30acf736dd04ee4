/*
 * Keeps a light mask for each tile of a landscape, plus one working mask through which shadow
 * shapes reach them. Prepare_Lighting_Pages makes the masks; until then, and after
 * Drop_Lighting_Pages, tile operations find no mask and do nothing. Darken_Tile and Lighten_Tile
 * change a tile's mask first and then pass the tile to the virtual upload, so the page follows the
 * mask.
 */
#include "v/Rasteriser/DirectX_8/Driver_landscape_data.h"

#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"

Driver_landscape_data::Driver_landscape_data(Rasteriser_driver &owner, Terrain_landscape &ground)
    : driver(&owner), landscape(&ground), width(ground.Width()), height(ground.Height()) {
  owner.Attach_Landscape(&ground);
}

Driver_landscape_data::~Driver_landscape_data() {
  // Another landscape may have been attached since; only this one's own entry is cleared, so a
  // newer one stays known to the driver.
  if (driver != nullptr && driver->Current_Landscape() == landscape) {
    driver->Attach_Landscape(nullptr);
  }
}

void Driver_landscape_data::Prepare_Lighting_Pages() {
  if (landscape == nullptr) {
    return;
  }
  const uint32_t side = landscape->Shadow_Mask_Side();
  workingMask = Bitmap::Create_Mask(side);
  tileMasks.assign(size_t{width} * height, Bitmap{});
  for (Bitmap &mask : tileMasks) {
    mask = Bitmap::Create_Mask(side);
    mask.Fill_Full();
  }
  // Comes after the fill, so fully lit pages match fully lit masks.
  Reset_Pages();
}

void Driver_landscape_data::Drop_Lighting_Pages() {
  workingMask.Release_Mask();
  tileMasks.clear();
}

Bitmap *Driver_landscape_data::Mask(const uint32_t x, const uint32_t z) {
  if (x >= width || z >= height || tileMasks.empty()) {
    return nullptr;
  }
  // Rows lie end to end: in a grid 64 wide, x 3, z 2 is entry 131.
  return &tileMasks[size_t{z} * width + x];
}

const Bitmap *Driver_landscape_data::Tile_Light_Mask(const uint32_t x, const uint32_t z) const {
  if (x >= width || z >= height || tileMasks.empty()) {
    return nullptr;
  }
  return &tileMasks[size_t{z} * width + x];
}

void Driver_landscape_data::Darken_Tile(const uint32_t x, const uint32_t z) {
  Bitmap *const mask = Mask(x, z);
  if (mask == nullptr) {
    return;
  }
  mask->Mask_Darken(workingMask);
  Upload_Tile_Light_Mask(x, z);
}

bool Driver_landscape_data::Lighten_Tile(const uint32_t x, const uint32_t z) {
  Bitmap *const mask = Mask(x, z);
  if (mask == nullptr) {
    return false;
  }
  const bool stillShaded = mask->Mask_Lighten(workingMask);
  Upload_Tile_Light_Mask(x, z);
  return stillShaded;
}

void Driver_landscape_data::Refresh_Tile(const uint32_t x, const uint32_t z) {
  if (Mask(x, z) != nullptr) {
    Upload_Tile_Light_Mask(x, z);
  }
}
