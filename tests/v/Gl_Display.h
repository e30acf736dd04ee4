#pragma once

#include "Gl_Window_Leak_Check.h"

#include "platform/Gl_Render_System.h"
#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

// The engine of a GL drawing test: a display on the window's device with a
// windowed driver side x side pixels that clears every frame to black, so a
// test can read back exactly what it drew. A non-zero textureStages limits
// the device to that many stages, as a device of fewer units would be.
inline testing::AssertionResult Open_Gl_Display(platform::Window &window, Engine_options &options,
                                                System_services &services, const uint32_t side,
                                                std::unique_ptr<Display_system> &display,
                                                DirectX_8::Driver *&driver, const uint32_t textureStages = 0) {
  Note_Gl_Window_Opened();
  if (!window.Is_Valid()) {
    return testing::AssertionFailure() << window.Error();
  }
  options.clear_screen = 1;
  options.cls_red = 0.0f;
  options.cls_green = 0.0f;
  options.cls_blue = 0.0f;
  auto system = std::make_unique<platform::Gl_Render_System>(window);
  if (textureStages != 0) {
    system->Limit_Texture_Stages(textureStages);
  }
  display = std::make_unique<Display_system>(options, services, std::move(system));
  DirectX_8::Driver::Creation outcome = DirectX_8::Driver::Creation::Failed;
  auto made = DirectX_8::Driver::Create_Windowed(*display, *display->Render_System(), platform::Device_Type::Hal,
                                                 side, side, outcome);
  if (made == nullptr) {
    return testing::AssertionFailure() << "no driver on the GL device";
  }
  driver = made.get();
  display->Install_Driver(std::move(made));
  return testing::AssertionSuccess();
}
