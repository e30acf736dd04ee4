/*
 * Creates a windowed driver for one device type of an adapter and picks the display mode closest
 * to a requested size and depth. A finished driver is handed straight to the display system, so
 * callers see only success or failure and whether video memory ran out. The mode search reads the
 * inherited mode list and changes nothing.
 */
#include "v/Rasteriser/DirectX_8/Enumeration_Device.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Enumeration_Driver.h"
#include "v/Rasteriser/DirectX_8/Enumeration_Mode.h"

namespace DirectX_8::Enumeration {

namespace {

// Depths other than 32 and 16 match no format, so a request for 24 is met in Find_Mode by size
// alone.
bool Format_Has_Depth(const platform::Surface_Format format, const uint32_t bitsPerPixel) {
  if (bitsPerPixel == 32) {
    return format == platform::Surface_Format::A8R8G8B8 || format == platform::Surface_Format::X8R8G8B8;
  }
  if (bitsPerPixel == 16) {
    return format == platform::Surface_Format::R5G6B5 || format == platform::Surface_Format::X1R5G5B5;
  }
  return false;
}

}  // namespace

Device::Device(Driver &adapter_, const platform::Device_Type type_, const platform::Device_Caps &caps_)
    : Device_enumeration(adapter_, Name_Of(type_)), type(type_), caps(caps_) {
  // The flag is inherited, so it is set in the body instead of the initialiser list.
  canRenderWindowed = (caps.caps2 & platform::Caps2::CAN_RENDER_WINDOWED) != 0;
}

const char *Device::Name_Of(const platform::Device_Type type) {
  switch (type) {
    case platform::Device_Type::Hal: return "HAL";
    case platform::Device_Type::Reference: return "Reference Rasteriser";
    case platform::Device_Type::Software: break;
  }
  return "Software";
}

// The cast holds because the constructor accepts nothing but a Driver as the adapter.
Driver &Device::Adapter() const { return static_cast<Driver &>(adapter); }

bool Device::Create_Windowed_Driver(Display_system &display, const uint32_t width, const uint32_t height,
                                    bool &outOfVideoMemory) {
  outOfVideoMemory = false;
  if (!canRenderWindowed) {
    return false;
  }
  DirectX_8::Driver::Creation outcome = DirectX_8::Driver::Creation::Failed;
  std::unique_ptr<DirectX_8::Driver> driver =
      DirectX_8::Driver::Create_Windowed(display, Adapter().system, type, width, height, outcome);
  // Set before the null test, so that a caller also learns the reason when no driver was made.
  outOfVideoMemory = outcome == DirectX_8::Driver::Creation::Out_Of_Video_Memory;
  if (driver == nullptr) {
    return false;
  }
  display.Install_Driver(std::move(driver));
  return true;
}

// Asked for 800 x 600 at 32 bits with only R5G6B5 at that size, the first pass finds nothing and
// the second takes the 16-bit mode. When it answers false, out is untouched.
bool Device::Find_Mode(const uint32_t width, const uint32_t height, const uint32_t bitsPerPixel,
                       platform::Display_Mode &out) const {
  // Every entry of this device's list is one of its own modes.
  const auto mode_of = [](const std::unique_ptr<Mode_enumeration> &entry) -> const platform::Display_Mode & {
    return static_cast<const Mode &>(*entry).mode;
  };
  for (const auto &entry : modes) {
    const platform::Display_Mode &mode = mode_of(entry);
    if (mode.width == width && mode.height == height && Format_Has_Depth(mode.format, bitsPerPixel)) {
      out = mode;
      return true;
    }
  }
  for (const auto &entry : modes) {
    if (mode_of(entry).width == width && mode_of(entry).height == height) {
      out = mode_of(entry);
      return true;
    }
  }
  for (const auto &entry : modes) {
    if (mode_of(entry).width == 640 && mode_of(entry).height == 480) {
      out = mode_of(entry);
      return true;
    }
  }
  return false;
}

}  // namespace DirectX_8::Enumeration
