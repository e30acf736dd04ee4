#include "v/Structures/Spherical_map.h"

#include "v/Structures/Sphere_map_dynamic_texture.h"

#include <cmath>

namespace {

// Eight bits for each of alpha, red, green and blue.
constexpr uint32_t ARGB_8888 = 4;

}  // namespace

Spherical_map::Spherical_map(Rasteriser_driver &driver, const uint32_t size) : driver(driver), size(size) {}

Spherical_map::~Spherical_map() = default;

Sphere_map_dynamic_texture &Spherical_map::Texture() {
  if (texture == nullptr) {
    texture = std::make_unique<Sphere_map_dynamic_texture>(driver, size, size, ARGB_8888, 1, 0, *this);
    texture->Regenerate();
  }
  return *texture;
}

Vec3<float> Spherical_map::Texel_Direction(const uint32_t column, const uint32_t row, const uint32_t width,
                                           const uint32_t height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float x = (static_cast<float>(column) - w / 2) * (2 / w);
  const float y = (static_cast<float>(row) - h / 2) * (2 / h);
  const float length = std::sqrt(x * x + y * y);
  if (length > 1.0f) {
    // Outside the disc the texel takes the rim's direction, which lies in
    // the screen plane; dividing leaves a rounding residue that would tilt it.
    return {x / length, y / length, 0.0f};
  }
  const float rest = 1.0f - x * x - y * y;
  return {x, y, rest < 0.0f ? 0.0f : -std::sqrt(rest)};
}
