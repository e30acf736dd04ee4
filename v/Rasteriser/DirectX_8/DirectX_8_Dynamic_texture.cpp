/*
 * Builds and refills a square device texture whose size and pixel format come from a Bitmap.
 * Create turns the requested layout number into that bitmap, and Recreate_Device_Texture makes the
 * device texture from it, both the first time and after a release. The bitmap and the mipmap
 * settings stay in the object, so making the texture again needs nothing from the caller.
 */
#include "v/Rasteriser/DirectX_8/DirectX_8_Dynamic_texture.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"

namespace DirectX_8 {

namespace {

struct Layout_entry {
  uint32_t type;
  uint32_t bits;
  uint8_t alpha, red, green, blue;
};

// Indexed by the Pixel_layout value, so the rows must stay in the enum's order: 1 selects the
// 16-bit 5-6-5 row.
constexpr Layout_entry LAYOUTS[] = {
    {Pixel_format::GREY, 8, 8, 0, 0, 0},  {Pixel_format::RGB, 16, 0, 5, 6, 5},
    {Pixel_format::ARGB, 16, 4, 4, 4, 4}, {Pixel_format::RGB, 32, 0, 8, 8, 8},
    {Pixel_format::ARGB, 32, 8, 8, 8, 8},
};

}  // namespace

Dynamic_texture::Dynamic_texture(Driver &driver_, Bitmap layout_, const int32_t mipmaps_, const int32_t mipKind_)
    : driver(driver_), layout(std::move(layout_)), mipmaps(mipmaps_), mipKind(mipKind_) {}

std::unique_ptr<Dynamic_texture> Dynamic_texture::Create(Driver &driver, uint32_t &width, uint32_t &height,
                                                         const uint32_t pixelLayout, const int32_t mipmaps,
                                                         const int32_t mipKind) {
  if (pixelLayout >= std::size(LAYOUTS)) {
    return nullptr;
  }
  bool resize = false;
  const uint32_t side = Texture_Side(driver, width, height, 0, resize);
  // Both sizes are written back here, so the caller finds them changed even when a later step
  // returns null.
  width = side;
  height = side;
  const Layout_entry &entry = LAYOUTS[pixelLayout];
  Pixel_format format;
  format.type = entry.type;
  format.bits_per_pixel = entry.bits;
  format.alpha_bits = entry.alpha;
  format.red_bits = entry.red;
  format.green_bits = entry.green;
  format.blue_bits = entry.blue;
  Bitmap layout;
  if (!layout.Allocate(side, side, format)) {
    return nullptr;
  }
  std::unique_ptr<Dynamic_texture> made(new Dynamic_texture(driver, std::move(layout), mipmaps, mipKind));
  made->Recreate_Device_Texture();
  if (made->texture == nullptr) {
    return nullptr;
  }
  return made;
}

void Dynamic_texture::Recreate_Device_Texture() {
  texture = Texture::Create(driver, layout, Texture::Settings{mipmaps, mipKind, FORMAT_CLASS_UNCOMPRESSED, 0}, false);
}

void Dynamic_texture::Upload_Region(const Bitmap &bitmap, const platform::Pixel_Rect &source, const uint32_t left,
                                    const uint32_t top) {
  // Between a release and the next recreation there is no texture, and the upload is dropped.
  if (texture != nullptr) {
    texture->Upload(bitmap, left, top, &source);
  }
}

}  // namespace DirectX_8
