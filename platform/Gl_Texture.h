#pragma once

#include "platform/Gl_Types.h"

#include <cstdint>

namespace platform {

// A square or rectangular texture in device memory with its mip levels.
// Made by Gl_Device; its pixels survive a device reset. Destroy it while
// the device's window still exists.
class Gl_Texture {
 public:
  ~Gl_Texture();
  Gl_Texture(const Gl_Texture &) = delete;
  Gl_Texture &operator=(const Gl_Texture &) = delete;

  // Copies the image into the level at (x, y); false, and nothing copied,
  // when the image is inconsistent or does not fit inside the level.
  bool Upload(uint32_t level, uint32_t x, uint32_t y, const Gl_Image &image);

  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }
  uint32_t Level_Count() const { return levels; }
  Gl_Format Format() const { return format; }
  uint32_t Level_Width(uint32_t level) const;
  uint32_t Level_Height(uint32_t level) const;
  uint32_t Name() const { return name; }

 private:
  friend class Gl_Device;
  Gl_Texture(uint32_t name, uint32_t width, uint32_t height, uint32_t levels, Gl_Format format);

  const uint32_t name;
  const uint32_t width;
  const uint32_t height;
  const uint32_t levels;
  const Gl_Format format;
};

}  // namespace platform
