#pragma once

#include "platform/Render_Types.h"

#include <cstdint>
#include <span>

namespace platform {

// A texture made by a Render_Device, with its mip levels. Its pixels
// survive a reset of the device that made it; it must be destroyed before
// that device.
class Render_Texture {
 public:
  virtual ~Render_Texture() = default;

  virtual uint32_t Width() const = 0;
  virtual uint32_t Height() const = 0;
  virtual uint32_t Level_Count() const = 0;
  virtual Surface_Format Format() const = 0;
  // Size of a level: the top size halved per level, never below 1.
  uint32_t Level_Width(uint32_t level) const;
  uint32_t Level_Height(uint32_t level) const;

  // Loads a rectangle of pixels from memory into a rectangle of a level,
  // converting from the source format (A8, X8R8G8B8 or A8R8G8B8, each pixel
  // a little-endian value; pitch in bytes between rows) and resampling with
  // the filter when the two rectangles differ in size. Invalid_Call, and
  // nothing loaded, when a rectangle is empty or lies outside its image or
  // level, or the bytes are too few for the source rectangle.
  virtual Render_Result Load_From_Memory(uint32_t level, const Pixel_Rect &destination,
                                         std::span<const uint8_t> source,
                                         Surface_Format sourceFormat, uint32_t sourcePitch,
                                         const Pixel_Rect &sourceRect, Load_Filter filter) = 0;
  // Loads a rectangle of another level of this texture into a rectangle of
  // a level, resampling with the filter.
  virtual Render_Result Load_From_Level(uint32_t level, const Pixel_Rect &destination,
                                        uint32_t sourceLevel, const Pixel_Rect &sourceRect,
                                        Load_Filter filter) = 0;

 protected:
  // The checks every implementation makes before a load.
  Render_Result Check_Memory_Load(uint32_t level, const Pixel_Rect &destination,
                                  std::span<const uint8_t> source, Surface_Format sourceFormat,
                                  uint32_t sourcePitch, const Pixel_Rect &sourceRect) const;
  Render_Result Check_Level_Load(uint32_t level, const Pixel_Rect &destination,
                                 uint32_t sourceLevel, const Pixel_Rect &sourceRect) const;
};

}  // namespace platform
