#pragma once

#include "v/Structures/Dynamic_texture.h"

class Spherical_map;

// The texture of a spherical map; its pixels are the map's colours.
class Sphere_map_dynamic_texture : public Dynamic_texture {
 public:
  // The map is borrowed and owns this texture.
  Sphere_map_dynamic_texture(Rasteriser_driver &driver, uint32_t width, uint32_t height, uint32_t pixelFormat,
                             int32_t mipmaps, int32_t mipKind, const Spherical_map &map);

  void Regenerate() override;

 private:
  const Spherical_map &map;
};
