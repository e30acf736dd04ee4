#include "interface/Minimap_Image.h"

#include "v/Structures/Bitmap.h"
#include "v/Structures/Pixel_format.h"

#include <algorithm>

namespace {

// The driver's four-byte layout: alpha, red, green, blue.
constexpr uint32_t ARGB_8888 = 4;

}  // namespace

void Minimap_camera::update(uint32_t) {
  Matrix3x4_template<float> looking = Matrix3x4_template<float>::Identity;
  // Right along x, up along z: forward (their cross product) points down.
  looking.m[0][0] = 1.0f;
  looking.m[1][0] = 0.0f;
  looking.m[2][0] = 0.0f;
  looking.m[0][1] = 0.0f;
  looking.m[1][1] = 0.0f;
  looking.m[2][1] = 1.0f;
  looking.m[0][2] = 0.0f;
  looking.m[1][2] = -1.0f;
  looking.m[2][2] = 0.0f;
  Set_Matrix(looking);
}

Minimap_dynamic_texture::Minimap_dynamic_texture(Rasteriser_driver &driver, const Bitmap &working)
    : Dynamic_texture(driver, working.Get_Width(), working.Get_Height(), ARGB_8888, 0, 0), working(working) {}

void Minimap_dynamic_texture::Regenerate() {
  if (!Made() || working.Is_Empty()) {
    return;
  }
  // The driver may have made the texture another size than the picture.
  const uint32_t width = std::min(Width(), working.Get_Width());
  const uint32_t height = std::min(Height(), working.Get_Height());
  Upload(working, {0, 0, width, height}, 0, 0);
}
