#include "v/Structures/Flag_effect_spherical_map.h"

#include <algorithm>
#include <cmath>

namespace {

// The ring's angle from the light: 20 degrees.
constexpr float RING_ANGLE = 0.34906584f;
// How tightly the highlight hugs the ring.
constexpr float SHARPNESS = 160.0f;
// The dimmest the cloth's highlight gets, as a share of its brightest.
constexpr float FLOOR = 0.1f;
// The highlight adds a quarter of the grey at most.
constexpr float STRENGTH = 0.25f;

uint32_t Scaled_Flag_Channel(const uint8_t channel, const float factor) {
  return static_cast<uint32_t>(std::lround(static_cast<float>(channel) * factor));
}

}  // namespace

Flag_effect_spherical_map::Flag_effect_spherical_map(Rasteriser_driver &driver, const uint32_t size,
                                                     const Vec3<float> &lightDirection)
    : Spherical_map(driver, size), lightDirection(lightDirection) {}

Colour Flag_effect_spherical_map::Colour_At(const Vec3<float> &n) const {
  const Vec3<float> &l = lightDirection;
  // Rounding can carry the dot product of two unit vectors past 1.
  const float dot = std::clamp(l.x * n.x + l.y * n.y + l.z * n.z, -1.0f, 1.0f);
  const float a = std::acos(dot) - RING_ANGLE;
  const float k = std::clamp(std::pow(std::cos(a), SHARPNESS), FLOOR, 1.0f);
  Colour grey;
  grey.Set_RGB(Scaled_Flag_Channel(Colour::Grey.Get_Red(), k), Scaled_Flag_Channel(Colour::Grey.Get_Green(), k),
               Scaled_Flag_Channel(Colour::Grey.Get_Blue(), k));
  Colour result;
  result.Set_RGB(Scaled_Flag_Channel(grey.Get_Red(), STRENGTH), Scaled_Flag_Channel(grey.Get_Green(), STRENGTH),
                 Scaled_Flag_Channel(grey.Get_Blue(), STRENGTH));
  return result;
}
