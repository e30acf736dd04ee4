/*
 * Builds a tool's display in steps: the window if a picture is wanted, the render system, the
 * services, the display and last the driver. Each step takes what the earlier ones made, and the
 * finished objects end up owned through the caller's Tool_Display. On failure, whatever was
 * already made stays in it.
 */
#include "tools/qvtool/Tool_Display.h"

#include "platform/Gl_Render_System.h"
#include "platform/Recording_System.h"

#include <cstdio>
#include <string>

bool Open_Tool_Display(Engine_options &options, const char *command, const char *title, const bool picture,
                       const uint32_t width, const uint32_t height, Tool_Display &out) {
  std::unique_ptr<platform::Render_System> system;
  if (picture) {
    out.window = std::make_unique<platform::Window>(std::string("Quellvane ") + title, static_cast<int32_t>(width),
                                                    static_cast<int32_t>(height), false);
    if (!out.window->Is_Valid()) {
      std::fprintf(stderr, "qvtool %s: no window: %s\n", command, out.window->Error().c_str());
      return false;
    }
    system = std::make_unique<platform::Gl_Render_System>(*out.window);
  } else {
    system = std::make_unique<platform::Recording_System>();
  }
  // The window pointer is null when no picture is wanted.
  out.services = std::make_unique<Platform_services>(out.window.get());
  // Taken before the move below empties the pointer, since creating the driver still needs the
  // system.
  platform::Render_System &systemView = *system;
  out.display = std::make_unique<Display_system>(options, *out.services, std::move(system));
  DirectX_8::Driver::Creation outcome = DirectX_8::Driver::Creation::Failed;
  auto driver =
      DirectX_8::Driver::Create_Windowed(*out.display, systemView, platform::Device_Type::Hal, width, height, outcome);
  if (driver == nullptr) {
    std::fprintf(stderr, "qvtool %s: no drawing device\n", command);
    return false;
  }
  // A borrowed pointer, kept before ownership passes to the display.
  out.driver = driver.get();
  out.display->Install_Driver(std::move(driver));
  return true;
}
