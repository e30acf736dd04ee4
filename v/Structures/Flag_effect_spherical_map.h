#pragma once

#include "v/Structures/Spherical_map.h"

// The flag's highlight: a faint grey ring 20 degrees from the light.
class Flag_effect_spherical_map : public Spherical_map {
 public:
  Flag_effect_spherical_map(Rasteriser_driver &driver, uint32_t size, const Vec3<float> &lightDirection);

  Colour Colour_At(const Vec3<float> &direction) const override;

 private:
  Vec3<float> lightDirection;
};
