#pragma once

#include "platform/Render_Types.h"

#include <cstdint>

class Bitmap;

// A texture made by the rasteriser from a bitmap. Drivers derive their own.
class Rasteriser_texture {
 public:
  Rasteriser_texture() = default;
  virtual ~Rasteriser_texture() = default;
  Rasteriser_texture(const Rasteriser_texture &) = delete;
  Rasteriser_texture &operator=(const Rasteriser_texture &) = delete;

  // Copies the source rectangle of the bitmap (the whole bitmap when null)
  // to (left, top) of the top level and rebuilds the levels below.
  virtual void Upload(const Bitmap &bitmap, uint32_t left, uint32_t top, const platform::Pixel_Rect *source) = 0;
};
