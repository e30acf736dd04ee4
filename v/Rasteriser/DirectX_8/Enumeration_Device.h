#pragma once

#include "platform/Render_Types.h"
#include "v/Rasteriser/DirectX_8/Device_enumeration.h"
#include "v/Rasteriser/DirectX_8/Mode_finder.h"

namespace DirectX_8::Enumeration {

class Driver;

// A device type of an adapter with the modes it accepts.
class Device : public Device_enumeration, public Mode_finder {
 public:
  Device(Driver &adapter, platform::Device_Type type, const platform::Device_Caps &caps);

  // "HAL", "Reference Rasteriser" or "Software".
  static const char *Name_Of(platform::Device_Type type);

  bool Create_Windowed_Driver(Display_system &display, uint32_t width, uint32_t height,
                              bool &outOfVideoMemory) override;
  // In list order: the size with the asked depth's formats, else the size
  // in any format, else the first 640 x 480 mode.
  bool Find_Mode(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                 platform::Display_Mode &out) const override;

  Driver &Adapter() const;

  const platform::Device_Type type;
  const platform::Device_Caps caps;
};

}  // namespace DirectX_8::Enumeration
