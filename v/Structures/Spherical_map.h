#pragma once

#include "core/Vec3.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>
#include <memory>

class Rasteriser_driver;
class Sphere_map_dynamic_texture;

// A colour for every direction, shown as a sphere map: a square texture
// holding the front half of a unit sphere as the camera sees it.
class Spherical_map {
 public:
  Spherical_map(Rasteriser_driver &driver, uint32_t size);
  virtual ~Spherical_map();
  Spherical_map(const Spherical_map &) = delete;
  Spherical_map &operator=(const Spherical_map &) = delete;

  // The colour towards a unit direction.
  virtual Colour Colour_At(const Vec3<float> &direction) const = 0;

  // Made and computed on the first call.
  Sphere_map_dynamic_texture &Texture();
  uint32_t Size() const { return size; }

  // The unit direction a texel of a side x side map stands for.
  static Vec3<float> Texel_Direction(uint32_t column, uint32_t row, uint32_t width, uint32_t height);

 private:
  Rasteriser_driver &driver;
  std::unique_ptr<Sphere_map_dynamic_texture> texture;
  uint32_t size;
};
