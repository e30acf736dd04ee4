#pragma once

#include "sound/Sound_Device_Caps.h"

#include <cstdint>
#include <memory>
#include <string>

// One output the device list found: a sound card by the name the system
// gives it, or the loopback device that mixes into memory.
struct Sound_Device_Entry {
  // The name to open it by.
  std::string name;
  std::string description;
  bool loopback = false;
  // -1 until rated.
  int32_t score = -1;
  // Absent when probing the device failed.
  std::unique_ptr<Sound_Device_Caps> caps;
};
