#pragma once

#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"
#include "v/Rasteriser/DirectX_8/Driver_dynamic_texture.h"
#include "v/Structures/Bitmap.h"

#include <cstdint>
#include <memory>

namespace DirectX_8 {

class Driver;

// A texture whose owner regenerates its pixels: square, uncompressed, made
// again empty after every device reset. It must not outlive the driver.
class Dynamic_texture : public Driver_dynamic_texture {
 public:
  // Pixel formats the owner may ask for.
  enum Pixel_layout : uint32_t { ALPHA_8 = 0, RGB_565 = 1, ARGB_4444 = 2, RGB_888 = 3, ARGB_8888 = 4 };

  // width and height become the side used. Null for a layout out of range
  // or when the device makes no texture.
  static std::unique_ptr<Dynamic_texture> Create(Driver &driver, uint32_t &width, uint32_t &height,
                                                 uint32_t pixelLayout, int32_t mipmaps, int32_t mipKind);

  void Upload_Region(const Bitmap &bitmap, const platform::Pixel_Rect &source, uint32_t left,
                     uint32_t top) override;
  void Release_Device_Texture() override { texture.reset(); }
  void Recreate_Device_Texture() override;
  Rasteriser_texture *Get_Texture() const override { return texture.get(); }

  // The bitmap layout its uploads are expected in, side x side.
  const Bitmap &Layout() const { return layout; }

 private:
  Dynamic_texture(Driver &driver, Bitmap layout, int32_t mipmaps, int32_t mipKind);

  Driver &driver;
  Bitmap layout;
  std::unique_ptr<Texture> texture;
  int32_t mipmaps;
  int32_t mipKind;
};

}  // namespace DirectX_8
