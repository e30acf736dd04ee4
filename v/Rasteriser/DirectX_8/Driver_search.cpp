/*
 * Finds a device that can make the wanted driver by running one attempt, passed in as a lambda,
 * over the adapter tree. Windowed and Full_Screen supply the attempt, Both_Walks decides which
 * walks to run, and Walk visits the entries and stops at the first outcome other than Not_Made.
 * The lambdas turn failures into outcomes through Failure, which asks the display whether the
 * device itself broke down.
 */
#include "v/Rasteriser/DirectX_8/Driver_search.h"

#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

#include <algorithm>
#include <cctype>

namespace {

bool Same_Without_Case(const std::string &a, const std::string &b) {
  // std::tolower is undefined for negative values other than EOF, so the characters are taken as
  // unsigned. Names of different length are never equal.
  return std::ranges::equal(a, b, [](const unsigned char x, const unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// An empty wanted name takes everything.
bool Matches(const std::string &wanted, const std::string &name) {
  return wanted.empty() || Same_Without_Case(wanted, name);
}

}  // namespace

Driver_search::Outcome Driver_search::Failure(const bool outOfVideoMemory) const {
  // Asked first, so a fatal error wins over a lack of memory reported by the same attempt.
  if (display.Fatal_Device_Error()) {
    return Outcome::Fatal;
  }
  return outOfVideoMemory ? Outcome::Out_Of_Video_Memory : Outcome::Not_Made;
}

template <typename Try_Device>
Driver_search::Outcome Driver_search::Walk(const bool preferredOnly, Try_Device tryDevice) {
  // The names cross over: prefered_device is matched with the adapter's description,
  // prefered_driver with the device's name.
  const std::string &adapterName = options.prefered_device.Get();
  const std::string &deviceName = options.prefered_driver.Get();
  for (const std::unique_ptr<Driver_enumeration> &adapter : adapters) {
    if (preferredOnly && !Matches(adapterName, adapter->description)) {
      continue;
    }
    for (const std::unique_ptr<Device_enumeration> &device : adapter->devices) {
      if (preferredOnly && !Matches(deviceName, device->name)) {
        continue;
      }
      const Outcome outcome = tryDevice(*device);
      if (outcome != Outcome::Not_Made) {
        return outcome;
      }
    }
  }
  return Outcome::Not_Made;
}

template <typename Try_Device>
bool Driver_search::Both_Walks(Try_Device tryDevice, bool &outOfVideoMemory) {
  outOfVideoMemory = false;
  const bool anyPreference = !options.prefered_device.Get().empty() || !options.prefered_driver.Get().empty();
  if (anyPreference) {
    const Outcome first = Walk(true, tryDevice);
    if (first == Outcome::Made) {
      return true;
    }
    outOfVideoMemory = first == Outcome::Out_Of_Video_Memory;
    if (first == Outcome::Fatal) {
      return false;
    }
  }
  // Entries the first walk tried are tried again here. After a first walk that ran out of video
  // memory, success here returns true with outOfVideoMemory still true.
  const Outcome second = Walk(false, tryDevice);
  outOfVideoMemory = outOfVideoMemory || second == Outcome::Out_Of_Video_Memory;
  return second == Outcome::Made;
}

bool Driver_search::Windowed(const uint32_t width, const uint32_t height, bool &outOfVideoMemory) {
  return Both_Walks(
      [&](Device_enumeration &device) {
        bool noMemory = false;
        if (device.Create_Windowed_Driver(display, width, height, noMemory)) {
          return Outcome::Made;
        }
        return Failure(noMemory);
      },
      outOfVideoMemory);
}

bool Driver_search::Full_Screen(const uint32_t width, const uint32_t height, const uint32_t bitsPerPixel,
                                bool &outOfVideoMemory) {
  return Both_Walks(
      [&](Device_enumeration &device) {
        for (const std::unique_ptr<Mode_enumeration> &mode : device.modes) {
          if (mode->width != width || mode->height != height || mode->bitsPerPixel != bitsPerPixel) {
            continue;
          }
          bool noMemory = false;
          if (mode->Create_Full_Screen_Driver(display, noMemory)) {
            Rasteriser_driver *const driver = display.Driver();
            if (driver != nullptr) {
              for (const std::unique_ptr<Mode_enumeration> &listed : device.modes) {
                driver->Current_Graphics_Settings().modes.push_back(
                    {listed->width, listed->height, listed->bitsPerPixel});
              }
            }
            return Outcome::Made;
          }
          // An ordinary failure goes on to the next matching mode; these two end the walk.
          if (noMemory || display.Fatal_Device_Error()) {
            return Failure(noMemory);
          }
        }
        return Outcome::Not_Made;
      },
      outOfVideoMemory);
}
