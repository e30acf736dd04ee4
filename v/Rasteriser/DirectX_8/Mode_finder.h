#pragma once

#include "platform/Render_Types.h"

#include <cstdint>

namespace DirectX_8 {

// Picks the display mode of a device for a full-screen size and depth.
class Mode_finder {
 public:
  virtual ~Mode_finder() = default;
  // False when the device lists nothing that fits, not even 640 x 480.
  virtual bool Find_Mode(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                         platform::Display_Mode &out) const = 0;
};

}  // namespace DirectX_8
