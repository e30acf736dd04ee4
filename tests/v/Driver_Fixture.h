#pragma once

#include "Engine_Fixture.h"

#include "platform/Recording_Log.h"
#include "platform/Recording_System.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"

#include <memory>

// A windowed driver on the recording system, installed in a display, for
// the textures, materials and batches drawn through it.
class Driver_Fixture : public Engine_Fixture {
 protected:
  DirectX_8::Driver &Make_Driver(const uint32_t width = 640, const uint32_t height = 480) {
    display = Make_Display();
    DirectX_8::Driver::Creation outcome = DirectX_8::Driver::Creation::Failed;
    auto made =
        DirectX_8::Driver::Create_Windowed(*display, System(), platform::Device_Type::Hal, width, height, outcome);
    DirectX_8::Driver *const driver = made.get();
    EXPECT_NE(driver, nullptr);
    display->Install_Driver(std::move(made));
    return *driver;
  }

  // A new recording system; the previous display and driver go first.
  void Fresh() {
    display.reset();
    system = std::make_unique<platform::Recording_System>();
    systemView = nullptr;
    log = system->Shared_Log();
  }

  const platform::Recorded_Call *Last(const char *name) const {
    const auto calls = log->Find(name);
    return calls.empty() ? nullptr : calls.back();
  }

  std::unique_ptr<Display_system> display;
};
