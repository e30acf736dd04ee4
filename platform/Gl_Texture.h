#pragma once

#include "platform/Render_Texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A texture on the OpenGL context, with its mip levels. Each level keeps a
// copy of its pixels in memory, so loads between levels and into
// compressed formats need nothing read back from the library. Made by
// Gl_Device; destroy it while the device's window still exists.
class Gl_Texture : public Render_Texture {
 public:
  // Null, with the reason in result, when the format is not offered or the
  // library refuses the size. Levels 0 means the whole chain.
  static std::unique_ptr<Gl_Texture> Create(uint32_t width, uint32_t height, uint32_t levels,
                                            Surface_Format format, bool compression,
                                            Render_Result &result);
  // The library's internal format of a texture format; 0 when not offered.
  static int32_t Internal_Format(Surface_Format format, bool compression);

  ~Gl_Texture() override;
  Gl_Texture(const Gl_Texture &) = delete;
  Gl_Texture &operator=(const Gl_Texture &) = delete;

  uint32_t Width() const override { return width; }
  uint32_t Height() const override { return height; }
  uint32_t Level_Count() const override { return static_cast<uint32_t>(levels.size()); }
  Surface_Format Format() const override { return format; }
  Render_Result Load_From_Memory(uint32_t level, const Pixel_Rect &destination,
                                 std::span<const uint8_t> source, Surface_Format sourceFormat,
                                 uint32_t sourcePitch, const Pixel_Rect &sourceRect,
                                 Load_Filter filter) override;
  Render_Result Load_From_Level(uint32_t level, const Pixel_Rect &destination,
                                uint32_t sourceLevel, const Pixel_Rect &sourceRect,
                                Load_Filter filter) override;

  uint32_t Name() const { return name; }
  // Binds the texture to the active unit with the stage's sampling.
  void Bind(uint32_t minFilter, uint32_t magFilter, uint32_t mipFilter, uint32_t addressU,
            uint32_t addressV) const;

 private:
  Gl_Texture(uint32_t name, uint32_t width, uint32_t height, uint32_t levelCount,
             Surface_Format format, int32_t internalFormat);
  // Writes RGBA pixels of the given size into a rectangle of a level,
  // resampled to its size, and sends the rectangle to the library.
  void Store(uint32_t level, const Pixel_Rect &destination, const std::vector<uint8_t> &rgba,
             uint32_t sourceWidth, uint32_t sourceHeight, Load_Filter filter);

  const uint32_t name;
  const uint32_t width;
  const uint32_t height;
  const Surface_Format format;
  const int32_t internalFormat;
  // Per level: its pixels, red, green, blue, alpha, rows from the top.
  std::vector<std::vector<uint8_t>> levels;
  // The sampling last set on the library's texture object.
  mutable std::array<int32_t, 4> sampling{-1, -1, -1, -1};
};

}  // namespace platform
