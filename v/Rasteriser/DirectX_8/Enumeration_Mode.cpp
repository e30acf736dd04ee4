/*
 * Records a display mode under its device and makes the full-screen driver for it. The adapter's
 * render system and ordinal, the device type and the mode all go into the creating call, and a
 * finished driver is passed on to the display system.
 */
#include "v/Rasteriser/DirectX_8/Enumeration_Mode.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Enumeration_Device.h"
#include "v/Rasteriser/DirectX_8/Enumeration_Driver.h"

namespace DirectX_8::Enumeration {

namespace {

uint32_t Listed_Bits(const platform::Surface_Format format) {
  return format == platform::Surface_Format::R8G8B8 || format == platform::Surface_Format::X8R8G8B8 ? 32u : 16u;
}

}  // namespace

Mode::Mode(Device &device_, const platform::Display_Mode &mode_)
    : Mode_enumeration(device_, mode_.width, mode_.height, Listed_Bits(mode_.format)), mode(mode_) {}

bool Mode::Create_Full_Screen_Driver(Display_system &display, bool &outOfVideoMemory) {
  // The constructor takes only a Device, so the cast is valid.
  Device &owner = static_cast<Device &>(device);
  DirectX_8::Driver::Creation outcome = DirectX_8::Driver::Creation::Failed;
  std::unique_ptr<DirectX_8::Driver> driver = DirectX_8::Driver::Create_Full_Screen(
      display, owner.Adapter().system, owner.Adapter().ordinal, owner.type, mode, owner, outcome);
  // Filled in on failure too, since callers choose their next fallback by it.
  outOfVideoMemory = outcome == DirectX_8::Driver::Creation::Out_Of_Video_Memory;
  if (driver == nullptr) {
    return false;
  }
  display.Install_Driver(std::move(driver));
  return true;
}

}  // namespace DirectX_8::Enumeration
