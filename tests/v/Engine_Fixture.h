#pragma once

#include "Test_services.h"

#include "platform/Recording_Log.h"
#include "platform/Recording_System.h"
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Options over an empty registry, driven services, and a recording render
// system that the test shapes before handing it to a display or facade.
class Engine_Fixture : public testing::Test {
 protected:
  Engine_Fixture() : system(std::make_unique<platform::Recording_System>()), log(system->Shared_Log()) {}

  platform::Recording_System &System() { return systemView != nullptr ? *systemView : *system; }

  // The display takes the system over; the test keeps looking at it.
  std::unique_ptr<Display_system> Make_Display() {
    systemView = system.get();
    return std::make_unique<Display_system>(options, services, std::move(system));
  }
  std::unique_ptr<platform::Render_System> Take_System() {
    systemView = system.get();
    return std::move(system);
  }

  static platform::Display_Mode Mode(const uint32_t width, const uint32_t height,
                                     const platform::Surface_Format format) {
    return {width, height, 60, format};
  }

  // The Create_Device calls so far as (adapter, type, width, height).
  std::vector<std::vector<uint32_t>> Creations() const {
    std::vector<std::vector<uint32_t>> found;
    for (const platform::Recorded_Call *call : log->Find("Create_Device")) {
      found.push_back({call->args[0], call->args[1], call->args[3], call->args[4]});
    }
    return found;
  }

  platform::Recording_Device &Device() const { return *log->Current_Device(); }

  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  std::unique_ptr<platform::Recording_System> system;
  platform::Recording_System *systemView = nullptr;
  std::shared_ptr<platform::Recording_Log> log;
};
