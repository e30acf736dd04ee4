/*
 * Computes a sphere map's pixels by asking the map for the colour in each texel's direction, then
 * uploads them in one go.
 */
#include "v/Structures/Sphere_map_dynamic_texture.h"

#include "v/Structures/Bitmap.h"
#include "v/Structures/Pixel_format.h"
#include "v/Structures/Spherical_map.h"

Sphere_map_dynamic_texture::Sphere_map_dynamic_texture(Rasteriser_driver &driver, const uint32_t width,
                                                       const uint32_t height, const uint32_t pixelFormat,
                                                       const int32_t mipmaps, const int32_t mipKind,
                                                       const Spherical_map &map)
    : Dynamic_texture(driver, width, height, pixelFormat, mipmaps, mipKind), map(map) {}

void Sphere_map_dynamic_texture::Regenerate() {
  // Without a made texture there is nothing to upload to, so the colours are not computed.
  if (!Made()) {
    return;
  }
  Pixel_format format;
  format.type = Pixel_format::ARGB;
  format.bits_per_pixel = 32;
  format.alpha_bits = format.red_bits = format.green_bits = format.blue_bits = 8;
  Bitmap bitmap;
  if (!bitmap.Allocate(Width(), Height(), format)) {
    return;
  }
  for (uint32_t row = 0; row < Height(); ++row) {
    for (uint32_t column = 0; column < Width(); ++column) {
      // On a 64 by 64 map texel (32, 32) gives the direction (0, 0, -1); the corner (0, 0) is
      // outside the disc and gives about (-0.71, -0.71, 0).
      bitmap.Set_Pixel(column, row, map.Colour_At(Spherical_map::Texel_Direction(column, row, Width(), Height())));
    }
  }
  // Right and bottom are exclusive: the whole bitmap goes up.
  Upload(bitmap, {0, 0, Width(), Height()}, 0, 0);
}
