#pragma once

#include <cstdint>

class Device_enumeration;
class Display_system;

// One acceptable full-screen mode of a device; it makes a full-screen driver.
class Mode_enumeration {
 public:
  Mode_enumeration(Device_enumeration &device, uint32_t width, uint32_t height, uint32_t bitsPerPixel)
      : width(width), height(height), bitsPerPixel(bitsPerPixel), device(device) {}
  virtual ~Mode_enumeration() = default;
  Mode_enumeration(const Mode_enumeration &) = delete;
  Mode_enumeration &operator=(const Mode_enumeration &) = delete;

  // Makes a full-screen driver in this mode; on success it is the display's
  // driver. outOfVideoMemory is set when the device failed for lack of it.
  virtual bool Create_Full_Screen_Driver(Display_system &display, bool &outOfVideoMemory) = 0;

  const uint32_t width;
  const uint32_t height;
  // 32 or 16.
  const uint32_t bitsPerPixel;
  Device_enumeration &device;
};
