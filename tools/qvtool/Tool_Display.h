#pragma once

#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"

#include <cstdint>
#include <memory>

class Engine_options;

// The engine a drawing command works on: a window on the drawing device
// when it draws a picture, else the windowless recording device.
struct Tool_Display {
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Platform_services> services;
  std::unique_ptr<Display_system> display;
  DirectX_8::Driver *driver = nullptr;
};

// Opens the display windowed at width x height, the window titled
// "Quellvane <title>" when picture is set. False, after a message naming the
// command, when the window or the driver cannot be made.
bool Open_Tool_Display(Engine_options &options, const char *command, const char *title, bool picture,
                       uint32_t width, uint32_t height, Tool_Display &out);
