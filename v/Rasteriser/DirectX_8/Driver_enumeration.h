#pragma once

#include "v/Rasteriser/DirectX_8/Device_enumeration.h"

#include <memory>
#include <string>
#include <vector>

// One adapter with its usable devices.
class Driver_enumeration {
 public:
  Driver_enumeration(std::string driverName, std::string description)
      : driverName(std::move(driverName)), description(std::move(description)) {}
  virtual ~Driver_enumeration() = default;
  Driver_enumeration(const Driver_enumeration &) = delete;
  Driver_enumeration &operator=(const Driver_enumeration &) = delete;

  // The adapter's driver file and its description, as the system names them.
  const std::string driverName;
  const std::string description;
  // Newest first: software, reference, hardware.
  std::vector<std::unique_ptr<Device_enumeration>> devices;
};

// Every adapter, newest first (from the highest ordinal down).
using Adapter_list = std::vector<std::unique_ptr<Driver_enumeration>>;
