#include "platform/Gl_Render_System.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "tools/qvtool/Demo_Arguments.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Flag_effect.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Viewport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A frame of the demo's clock: 25 frames a second, drawn or not.
constexpr uint32_t FRAME_MILLISECONDS = 40;
// The menu flag's cloth: vertices across and down.
constexpr uint32_t FLAG_SIDE = 50;

// The inset view in the top right quarter of the screen.
Screen_rect Inset_Rect() {
  Screen_rect rect;
  rect.x = 0.62f;
  rect.y = 0.05f;
  rect.width = 0.33f;
  rect.height = 0.3f;
  rect.maxDepth = 1.0f;
  return rect;
}

// The cloth, 100 units on a side, laid into a box of the view: x to the
// right, y up, its depth leaning it a little, as shaded triangles lit by
// the effect's own light.
void Draw_Flag(Flag_effect &flag, Rasteriser_driver &driver, const Viewport &viewport, const uint32_t time,
               const float left, const float top, const float side) {
  flag.Move_Cloth(time);
  std::vector<uint32_t> colours(flag.Vertex_Count());
  flag.Light_Vertices(colours.data(), sizeof(uint32_t));
  std::vector<uint16_t> indices(flag.Triangle_Count() * 3);
  flag.Fill_Indices(indices.data(), 0);
  const float scale = side / 100.0f;
  const float x0 = static_cast<float>(driver.Viewport_Left()) + left * static_cast<float>(viewport.Width());
  const float y0 = static_cast<float>(driver.Viewport_Top()) + top * static_cast<float>(viewport.Height());
  const auto at = [&](const uint16_t index) {
    const Vec3<float> &p = flag.Positions()[index];
    return Vec2<float>{x0 + (p.x + p.z * 0.5f) * scale, y0 + (100.0f - p.y + p.z) * scale};
  };
  const auto lit = [&](const uint16_t index) { return Colour(0xFF000000u | (colours[index] & 0x00FFFFFFu)); };
  for (size_t k = 0; k + 2 < indices.size(); k += 3) {
    driver.triangle(at(indices[k]), at(indices[k + 1]), at(indices[k + 2]), lit(indices[k]), lit(indices[k + 1]),
                    lit(indices[k + 2]));
  }
}

int Run_Scenedemo(const std::vector<std::string> &arguments) {
  Demo_Arguments demo;
  if (!Parse_Demo_Arguments(arguments, demo)) {
    std::fprintf(stderr, "usage: qvtool scenedemo [--size WxH] [--frames N] [--png FILE] [--simulate-loss K]\n");
    return 2;
  }
  platform::Registry registry;
  Engine_options options(registry);
  Demo_Options(options, demo);
  platform::Window window("Quellvane scene demo", demo.width, demo.height, false);
  if (!window.Is_Valid()) {
    std::fprintf(stderr, "qvtool scenedemo: no window: %s\n", window.Error().c_str());
    return 1;
  }
  Platform_services services(&window);
  Game_interface facade(options, services, std::make_unique<platform::Gl_Render_System>(window));
  if (!facade.Set_Display_Mode_From_Options()) {
    std::fprintf(stderr, "qvtool scenedemo: no display mode could be set\n");
    return 1;
  }
  auto *const driver = dynamic_cast<DirectX_8::Driver *>(facade.Driver());
  if (driver == nullptr) {
    std::fprintf(stderr, "qvtool scenedemo: no driver\n");
    return 1;
  }
  // The sphere map of the flag's highlight is made now and again after a
  // loss of the device.
  Flag_effect flag(*driver, FLAG_SIDE, FLAG_SIDE);
  bool usable = false;
  {
    Scene_manager world(options, 0);
    Camera worldCamera(options);
    Camera insetCamera(options);
    Game_view main(facade, world, Screen_rect::Full_Screen(), worldCamera, false);
    Game_view inset(facade, world, Inset_Rect(), insetCamera, false);
    main.Add_Render_Callback([&](Game_view &view, const uint32_t time) {
      Draw_Flag(flag, *driver, view.Get_Viewport(), time, 0.08f, 0.2f, 0.5f * static_cast<float>(demo.height));
    });
    inset.Add_Render_Callback([&](Game_view &view, const uint32_t time) {
      Draw_Flag(flag, *driver, view.Get_Viewport(), time, 0.1f, 0.1f, 0.8f * view.Get_Viewport().Height());
    });
    usable = Run_Demo_Frames(facade, window, *driver, demo, FRAME_MILLISECONDS);
  }
  if (!demo.png.empty() && (!usable || !Write_Demo_Png(*driver, demo.png))) {
    std::fprintf(stderr, "qvtool scenedemo: \"%s\" could not be written\n", demo.png.c_str());
    return 1;
  }
  return 0;
}

const Qvtool_Command_Registration registration(
    "scenedemo", "scenedemo [--size WxH] [--frames N] [--png FILE] [--simulate-loss K]", Run_Scenedemo);

}  // namespace
