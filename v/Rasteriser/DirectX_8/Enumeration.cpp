/*
 * Builds the tree of adapters, devices and modes to choose from, and writes its adapters and
 * devices out as text. Enumerate goes through the render system's adapters, Make_Adapter tries the
 * device types the options allow, and Make_Device collects the accepted modes. Empty branches are
 * pruned from the bottom up: a device without modes is not added, nor is an adapter without
 * devices. Each level inserts at the front, so the lists run opposite to the order of discovery.
 */
#include "v/Rasteriser/DirectX_8/Enumeration.h"

#include "platform/Render_System.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Enumeration_Device.h"
#include "v/Rasteriser/DirectX_8/Enumeration_Driver.h"
#include "v/Rasteriser/DirectX_8/Enumeration_Mode.h"

#include <cstdio>
#include <memory>

namespace DirectX_8::Enumeration {

namespace {

bool Listed_Format(const platform::Surface_Format format) {
  return format == platform::Surface_Format::R8G8B8 || format == platform::Surface_Format::X8R8G8B8 ||
         format == platform::Surface_Format::R5G6B5 || format == platform::Surface_Format::X1R5G5B5;
}

bool Mode_Accepted(const platform::Display_Mode &mode, const Engine_options &options) {
  // The unsigned size is widened to int64_t so that it compares with the option as a signed number
  // and a large value cannot turn negative.
  return static_cast<int64_t>(mode.width) >= options.min_mode_width.Get() &&
         static_cast<int64_t>(mode.height) >= options.min_mode_height.Get() && Listed_Format(mode.format);
}

// Null when the device type is not offered or accepts no mode.
std::unique_ptr<Device> Make_Device(Driver &adapter, const platform::Device_Type type,
                                    const Engine_options &options) {
  platform::Device_Caps caps;
  if (adapter.system.Device_Caps_Of(adapter.ordinal, type, caps) != platform::Render_Result::Ok) {
    return nullptr;
  }
  auto device = std::make_unique<Device>(adapter, type, caps);
  const uint32_t modeCount = adapter.system.Adapter_Mode_Count(adapter.ordinal);
  for (uint32_t index = 0; index < modeCount; ++index) {
    platform::Display_Mode mode;
    if (adapter.system.Enum_Adapter_Mode(adapter.ordinal, index, mode) != platform::Render_Result::Ok ||
        !Mode_Accepted(mode, options)) {
      continue;
    }
    // Modes 0, 1, 2 end up as 2, 1, 0. The mode is given *device, whose heap address stays the
    // same when the unique_ptr is moved into the adapter.
    device->modes.insert(device->modes.begin(), std::make_unique<Mode>(*device, mode));
  }
  if (device->modes.empty()) {
    return nullptr;
  }
  return device;
}

// Null when the adapter cannot be identified or has no usable device.
std::unique_ptr<Driver> Make_Adapter(platform::Render_System &system, const uint32_t ordinal,
                                     const Engine_options &options) {
  platform::Adapter_Identifier identifier;
  if (system.Adapter_Identifier(ordinal, identifier) != platform::Render_Result::Ok) {
    return nullptr;
  }
  auto adapter = std::make_unique<Driver>(system, identifier, ordinal);
  const auto add = [&](const platform::Device_Type type) {
    std::unique_ptr<Device> device = Make_Device(*adapter, type, options);
    if (device != nullptr) {
      adapter->devices.insert(adapter->devices.begin(), std::move(device));
    }
  };
  // Hardware is tried whatever the options say. Added first, it ends up last, so a search in list
  // order reaches software and reference devices before it.
  add(platform::Device_Type::Hal);
  if (options.enum_refrast.Get() == 1) {
    add(platform::Device_Type::Reference);
  }
  if (options.enum_software.Get() == 1) {
    add(platform::Device_Type::Software);
  }
  if (adapter->devices.empty()) {
    return nullptr;
  }
  return adapter;
}

}  // namespace

// Adds in front of whatever the list already holds; nothing is cleared, so a second call on the
// same list would enter the adapters twice.
void Enumerate(platform::Render_System &system, const Engine_options &options, Adapter_list &adapters) {
  const uint32_t count = system.Adapter_Count();
  for (uint32_t ordinal = 0; ordinal < count; ++ordinal) {
    std::unique_ptr<Driver> adapter = Make_Adapter(system, ordinal, options);
    if (adapter != nullptr) {
      adapters.insert(adapters.begin(), std::move(adapter));
    }
  }
}

std::string Enumerations_Text(const Adapter_list &adapters) {
  std::string text;
  for (const std::unique_ptr<Driver_enumeration> &adapter : adapters) {
    // The text calls an adapter Device and its devices Driver, the same way round as the options
    // prefered_device and prefered_driver.
    text += "Device('" + adapter->driverName + "'): '" + adapter->description + "'\n";
    for (const std::unique_ptr<Device_enumeration> &device : adapter->devices) {
      text += "\tDriver: '" + device->name + "'\n";
    }
    text += "\n";
  }
  return text;
}

bool Write_Enumerations(const Adapter_list &adapters, const std::string &path) {
  std::FILE *const file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    return false;
  }
  const std::string text = Enumerations_Text(adapters);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose runs first, so the file is closed even after a short write, and a failure to flush
  // buffered text also gives false.
  return std::fclose(file) == 0 && written;
}

}  // namespace DirectX_8::Enumeration
