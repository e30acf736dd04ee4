/*
 * Declares a texture that holds a description and a log instead of pixels, so that code written
 * for Render_Texture can run against it and have its loads recorded.
 */
#pragma once

#include "platform/Render_Texture.h"

#include <cstdint>
#include <memory>

namespace platform {

// A forward declaration is enough here, since the header only holds a shared_ptr to the log.
class Recording_Log;

// A texture of the recording device: sizes and format only, its loads
// checked as any device checks them and written to the log.
class Recording_Texture : public Render_Texture {
 public:
  Recording_Texture(std::shared_ptr<Recording_Log> log, uint32_t width, uint32_t height,
                    uint32_t levels, Surface_Format format);
  ~Recording_Texture() override;

  uint32_t Id() const { return id; }
  uint32_t Width() const override { return width; }
  uint32_t Height() const override { return height; }
  uint32_t Level_Count() const override { return levels; }
  Surface_Format Format() const override { return format; }
  Render_Result Load_From_Memory(uint32_t level, const Pixel_Rect &destination,
                                 std::span<const uint8_t> source, Surface_Format sourceFormat,
                                 uint32_t sourcePitch, const Pixel_Rect &sourceRect,
                                 Load_Filter filter) override;
  Render_Result Load_From_Level(uint32_t level, const Pixel_Rect &destination,
                                uint32_t sourceLevel, const Pixel_Rect &sourceRect,
                                Load_Filter filter) override;

 private:
  // Must stay declared before id: members are initialised in declaration order, and id is drawn
  // from this log. Shared ownership keeps the log alive for the entry the destructor writes.
  const std::shared_ptr<Recording_Log> log;
  const uint32_t id;
  const uint32_t width;
  const uint32_t height;
  const uint32_t levels;
  const Surface_Format format;
};

}  // namespace platform
