#pragma once

#include "v/Rasteriser/DirectX_8/Mode_enumeration.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Driver_enumeration;

// One usable device type of an adapter, with its full-screen modes; it makes
// windowed drivers when the device can draw into a window.
class Device_enumeration {
 public:
  Device_enumeration(Driver_enumeration &adapter, std::string name) : name(std::move(name)), adapter(adapter) {}
  virtual ~Device_enumeration() = default;
  Device_enumeration(const Device_enumeration &) = delete;
  Device_enumeration &operator=(const Device_enumeration &) = delete;

  // Makes a windowed driver of the size; on success it is the display's
  // driver. False at once for a device that cannot draw into a window.
  virtual bool Create_Windowed_Driver(Display_system &display, uint32_t width, uint32_t height,
                                      bool &outOfVideoMemory) = 0;

  const std::string name;
  // Newest first: the reverse of the adapter's mode order.
  std::vector<std::unique_ptr<Mode_enumeration>> modes;
  bool canRenderWindowed = false;
  Driver_enumeration &adapter;
};
