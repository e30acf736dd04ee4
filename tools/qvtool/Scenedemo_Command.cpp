#include "core/Game_file_manager.h"
#include "platform/Gl_Render_System.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "tools/qvtool/Demo_Arguments.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Flag_effect.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Renderable.h"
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
// The demo's manor, whose flag pole is a full-transform attachment point.
constexpr const char *MANOR = "Quellvane Game Set\\Buildings\\Manor\\Default.Mesh3";
constexpr const char *TEXTURES = "Quellvane Game Set\\Textures\\";
constexpr const char *USAGE = "scenedemo [--data DIR] [--size WxH] [--frames N] [--png FILE] [--simulate-loss K]";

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

// The scene, its views and what they draw, for as long as the frames run.
bool Run_Views(Game_interface &facade, platform::Window &window, DirectX_8::Driver &driver,
               const Engine_options &options, const Demo_Arguments &demo, Flag_effect &flag) {
  Mesh_cache meshes;
  meshes.Set_Material_Cache(&facade.Display()->Materials());
  Animation_cache cache(meshes, options.enable_high_quality_animations_v2.Get() != 0);
  cache.Register_Start_Up_Tags();
  Mesh_draw::Install();
  Animation_resource *manorModel = cache.Load(MANOR, TEXTURES, 1);
  if (manorModel == nullptr) {
    std::fprintf(stderr, "qvtool scenedemo: %s", cache.Get_Error().c_str());
  }
  bool usable = false;
  {
    Scene_manager world(options, 0);
    Renderable manor;
    manor.Set_Model(manorModel, 0);
    manor.set_position({0.0f, -4.0f, 24.0f}, 0);
    const float heading[2] = {0.0f, 0.6f};
    manor.set_direction(heading);
    world.Add_Renderable(manor);
    Camera worldCamera(options);
    Camera insetCamera(options);
    Game_view main(facade, world, Screen_rect::Full_Screen(), worldCamera, false);
    Game_view inset(facade, world, Inset_Rect(), insetCamera, false);
    main.Add_Render_Callback([&](Game_view &view, const uint32_t time) {
      Draw_Flag(flag, driver, view.Get_Viewport(), time, 0.05f, 0.45f, 0.3f * static_cast<float>(demo.height));
    });
    inset.Add_Render_Callback([&](Game_view &view, const uint32_t time) {
      Draw_Flag(flag, driver, view.Get_Viewport(), time, 0.1f, 0.1f, 0.8f * view.Get_Viewport().Height());
    });
    usable = Run_Demo_Frames(facade, window, driver, demo, FRAME_MILLISECONDS);
    world.Remove_Renderable(manor);
  }
  const bool loaded = manorModel != nullptr;
  cache.Release(manorModel);
  Renderable::meshDraw = nullptr;
  return usable && loaded;
}

int Run_Scenedemo(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Demo_Arguments demo;
  if (!Take_Data_Option(arguments, data) || !Parse_Demo_Arguments(data.rest, demo)) {
    std::fprintf(stderr, "usage: qvtool %s\n", USAGE);
    return 2;
  }
  if (!Mount_Data_Option(data, "scenedemo")) {
    return 1;
  }
  int status = 1;
  {
    platform::Registry registry;
    Engine_options options(registry);
    Demo_Options(options, demo);
    platform::Window window("Quellvane scene demo", demo.width, demo.height, false);
    if (!window.Is_Valid()) {
      std::fprintf(stderr, "qvtool scenedemo: no window: %s\n", window.Error().c_str());
    } else {
      Platform_services services(&window);
      Game_interface facade(options, services, std::make_unique<platform::Gl_Render_System>(window));
      auto *const driver = facade.Set_Display_Mode_From_Options() ? dynamic_cast<DirectX_8::Driver *>(facade.Driver())
                                                                   : nullptr;
      if (driver == nullptr) {
        std::fprintf(stderr, "qvtool scenedemo: no display mode could be set\n");
      } else {
        // The sphere map of the flag's highlight is made now and again after
        // a loss of the device.
        Flag_effect flag(*driver, FLAG_SIDE, FLAG_SIDE);
        const bool usable = Run_Views(facade, window, *driver, options, demo, flag);
        if (!demo.png.empty() && (!usable || !Write_Demo_Png(*driver, demo.png))) {
          std::fprintf(stderr, "qvtool scenedemo: \"%s\" could not be written\n", demo.png.c_str());
        } else {
          status = 0;
        }
      }
    }
  }
  Delete_Game_File_Manager();
  return status;
}

const Qvtool_Command_Registration registration("scenedemo", USAGE, Run_Scenedemo);

}  // namespace
