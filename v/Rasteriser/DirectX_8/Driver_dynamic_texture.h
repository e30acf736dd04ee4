#pragma once

#include "platform/Render_Types.h"

#include <cstdint>

class Bitmap;
class Rasteriser_texture;

// The driver's half of a texture whose pixels the engine regenerates: it
// lets go of its device texture before a reset and makes it again, empty,
// afterwards.
class Driver_dynamic_texture {
 public:
  Driver_dynamic_texture() = default;
  virtual ~Driver_dynamic_texture() = default;
  Driver_dynamic_texture(const Driver_dynamic_texture &) = delete;
  Driver_dynamic_texture &operator=(const Driver_dynamic_texture &) = delete;

  // Nothing happens while the device texture is released.
  virtual void Upload_Region(const Bitmap &bitmap, const platform::Pixel_Rect &source, uint32_t left,
                             uint32_t top) = 0;
  virtual void Release_Device_Texture() = 0;
  virtual void Recreate_Device_Texture() = 0;
  // Null while released.
  virtual Rasteriser_texture *Get_Texture() const = 0;
};
