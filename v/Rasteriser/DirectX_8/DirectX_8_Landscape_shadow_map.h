#pragma once

#include "v/Structures/Dynamic_texture.h"

class Terrain_landscape;

namespace DirectX_8 {

// One lighting page of a landscape's static shadows: 256 x 256 shade texels,
// a block of tiles each. Its pixels come from the tiles' light masks, so when
// the device loses them the landscape is asked to upload its shadows again.
class Landscape_shadow_map : public ::Dynamic_texture {
 public:
  static constexpr uint32_t SIDE = 256;

  // Both borrowed; they outlive the page.
  Landscape_shadow_map(Rasteriser_driver &driver, Terrain_landscape &landscape);
  void Regenerate() override;

 private:
  Terrain_landscape &landscape;
};

}  // namespace DirectX_8
