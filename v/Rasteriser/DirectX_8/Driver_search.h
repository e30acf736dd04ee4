#pragma once

#include "v/Rasteriser/DirectX_8/Driver_enumeration.h"

#include <cstdint>

class Display_system;
class Engine_options;

// Setting a mode searches the adapter tree for an entry that makes the
// wanted driver. A first walk takes only the adapter and device that the
// options prefer (names compared without case; an empty name names nothing);
// when it finds none, a second walk takes every entry. Within a walk,
// entries are tried in list order, and a failure for lack of video memory
// ends the walk at once. A device failing inside its own driver ends the
// whole search.
class Driver_search {
 public:
  Driver_search(Adapter_list &adapters, Display_system &display, const Engine_options &options)
      : adapters(adapters), display(display), options(options) {}

  // outOfVideoMemory is set when any attempt failed for lack of it.
  bool Windowed(uint32_t width, uint32_t height, bool &outOfVideoMemory);
  // Tries every mode of exactly this size and depth; the chosen device's
  // modes go into the new driver's settings.
  bool Full_Screen(uint32_t width, uint32_t height, uint32_t bitsPerPixel, bool &outOfVideoMemory);

 private:
  // Fatal: the device failed inside its own driver; nothing more is tried.
  enum class Outcome { Made, Not_Made, Out_Of_Video_Memory, Fatal };
  Outcome Failure(bool outOfVideoMemory) const;
  template <typename Try_Device>
  bool Both_Walks(Try_Device tryDevice, bool &outOfVideoMemory);
  template <typename Try_Device>
  Outcome Walk(bool preferredOnly, Try_Device tryDevice);

  Adapter_list &adapters;
  Display_system &display;
  const Engine_options &options;
};
