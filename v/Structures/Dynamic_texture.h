#pragma once

#include "platform/Render_Types.h"

#include <cstdint>
#include <memory>

class Bitmap;
class Driver_dynamic_texture;
class Rasteriser_driver;
class Rasteriser_texture;

// A texture whose pixels the program computes itself. The driver lets go of
// its device half when the device is lost and, once it is back, makes it
// again and asks the owner to compute the pixels anew.
class Dynamic_texture {
 public:
  // The driver may change the size asked for; the texture keeps what it
  // gave. The driver must outlive the texture.
  Dynamic_texture(Rasteriser_driver &driver, uint32_t width, uint32_t height, uint32_t pixelFormat, int32_t mipmaps,
                  int32_t mipKind);
  virtual ~Dynamic_texture();
  Dynamic_texture(const Dynamic_texture &) = delete;
  Dynamic_texture &operator=(const Dynamic_texture &) = delete;

  // Computes the pixels and uploads them.
  virtual void Regenerate() = 0;

  // The source rectangle's right and bottom are exclusive.
  void Upload(const Bitmap &bitmap, const platform::Pixel_Rect &source, uint32_t left, uint32_t top);
  void Release_Device();
  void Restore_Device();

  // False when the driver made no texture: nothing can be shown or uploaded.
  bool Made() const { return driverPart != nullptr; }
  // Null while released or when none was made.
  Rasteriser_texture *Texture() const;
  Driver_dynamic_texture *Driver_Part() const { return driverPart.get(); }
  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }
  uint32_t Pixel_Format() const { return pixelFormat; }

 protected:
  Rasteriser_driver &driver;

 private:
  uint32_t width;
  uint32_t height;
  std::unique_ptr<Driver_dynamic_texture> driverPart;
  uint32_t pixelFormat;
  int32_t mipmaps;
};
