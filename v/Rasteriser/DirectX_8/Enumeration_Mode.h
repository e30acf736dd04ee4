#pragma once

#include "platform/Render_Types.h"
#include "v/Rasteriser/DirectX_8/Mode_enumeration.h"

namespace DirectX_8::Enumeration {

class Device;

// A full-screen display mode of a device.
class Mode : public Mode_enumeration {
 public:
  // Recorded as 32 bits per pixel for the 24- and 32-bit formats, else 16.
  Mode(Device &device, const platform::Display_Mode &mode);

  bool Create_Full_Screen_Driver(Display_system &display, bool &outOfVideoMemory) override;

  const platform::Display_Mode mode;
};

}  // namespace DirectX_8::Enumeration
