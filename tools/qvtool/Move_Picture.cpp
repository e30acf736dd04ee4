/*
 * Draws a single picture of walkers standing on a level's landscape and writes it as a PNG. Open
 * builds the chain from options and window through the display device to scene, camera and view,
 * and Draw fills that scene for one frame. Draw depends on Open having returned true, because it
 * uses the driver, scene and camera without checking them. Some links are global rather than
 * members (the installed landscape display, the mesh drawer, the landscape's scene), so they are
 * cleared by hand when their targets go away.
 */
#include "tools/qvtool/Move_Picture.h"

#include "clientserver/Network_Packet.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "frontend/Game_Set_Engine_Paths.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "platform/Gl_Render_System.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_display.h"
#include "terrain/Server_Landscape.h"
#include "tools/qvtool/Demo_Arguments.h"
#include "tools/qvtool/Tool_Camera.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"

#include <cstdio>

namespace {

// The walkers are watched from this far above and behind (south of) their
// middle.
constexpr float PICTURE_WATCH_HEIGHT = 45.0f;
constexpr float PICTURE_WATCH_DISTANCE = 55.0f;

}  // namespace

Move_Picture::Move_Picture() = default;

// Takes things down roughly in the reverse of Open, users before what they use: the view was built
// on the scene and the camera, so it goes before both. After an Open that failed early the later
// members are still null, and resetting them does nothing.
Move_Picture::~Move_Picture() {
  Renderable::meshDraw = nullptr;
  models.reset();
  Landscape_display::Install(nullptr);
  view.reset();
  camera.reset();
  scene.reset();
  // Null when no window could be opened. The shutdown runs here, while the window, services and
  // options that the facade was built on still exist; the members themselves are destroyed
  // afterwards, in reverse order of declaration.
  if (facade != nullptr) {
    facade->Shutdown();
  }
}

// On failure the objects made so far stay in their members, and the destructor releases them.
bool Move_Picture::Open(const uint32_t width, const uint32_t height) {
  // The player's settings, never written back by a tool.
  options = std::make_unique<Engine_options>(platform::Registry::Shared());
  Set_Game_Set_Engine_Paths(*options);
  // These values replace the player's own before the window and display mode are made, so the
  // picture has the size the caller asked for.
  options->fullscreen.Set(0);
  options->default_screen_width.Set(static_cast<int32_t>(width));
  options->default_screen_height.Set(static_cast<int32_t>(height));
  options->clear_screen.Set(1);
  window = std::make_unique<platform::Window>("Quellvane move", static_cast<int32_t>(width),
                                              static_cast<int32_t>(height), false);
  if (!window->Is_Valid()) {
    std::fprintf(stderr, "move: no window: %s\n", window->Error().c_str());
    return false;
  }
  services = std::make_unique<Platform_services>(window.get());
  facade = std::make_unique<Game_interface>(*options, *services, std::make_unique<platform::Gl_Render_System>(*window));
  // The driver's type is checked here because Draw dereferences the same cast without a test.
  if (!facade->Set_Display_Mode_From_Options() || dynamic_cast<DirectX_8::Driver *>(facade->Driver()) == nullptr) {
    std::fprintf(stderr, "move: no display mode could be set\n");
    return false;
  }
  Landscape_display::Install(facade->Display());
  scene = std::make_unique<Scene_manager>(*options, 0);
  camera = std::make_unique<Placed_Camera>(*options);
  view = std::make_unique<Game_view>(*facade, *scene, Screen_rect::Full_Screen(), *camera, false);
  Mesh_draw::Install();
  models = std::make_unique<Engine_Game_Set_Services>(options->enable_high_quality_animations_v2.Get() != 0, 1);
  models->Install();
  models->Set_Material_Cache(&facade->Display()->Materials());
  models->Set_Game_Interface(facade.get());
  return true;
}

// Returns true only when the PNG was written; a landscape that cannot be read leaves the result
// false.
bool Move_Picture::Draw(Server_Landscape &landscape, const std::vector<Walker> &walkers, const uint32_t now,
                        const std::string &png) {
  // The client's landscape replica, made from the creation state the server
  // sends; in this process it lays its tiles over the server's ground.
  Network_Packet state(Network_Packet::MESSAGE_CAPACITY);
  landscape.Write_Creation_State(state);
  // The scene is set before the replica is made and cleared only after the inner block has
  // destroyed it, so the replica never outlives this setting.
  Client_Landscape::Set_Scene(scene.get());
  bool written = false;
  {
    Client_Landscape replica(landscape.Network_Id(), nullptr);
    if (!replica.Read_Creation_State(state) || replica.Ground() == nullptr) {
      std::fprintf(stderr, "move: the level's landscape could not be drawn\n");
    } else {
      replica.Ground()->Reveal_All();
      // Held by pointer so that each body keeps its address while the vector grows; the scene is
      // handed references to them. They have to live until the frame is rendered.
      std::vector<std::unique_ptr<Renderable>> bodies;
      Vec3<float> middle{};
      for (const Walker &walker : walkers) {
        auto &body = bodies.emplace_back(std::make_unique<Renderable>());
        // A walker without a blueprint gets no model, yet its position still counts towards the
        // middle.
        body->Set_Model(walker.blueprint != nullptr ? walker.blueprint->Get_Default_Animation() : nullptr, 0);
        body->set_position(walker.position, 0);
        const float angles[2] = {0.0f, walker.heading};
        body->set_direction(angles);
        scene->Add_Renderable(*body);
        middle = {middle.x + walker.position.x, middle.y + walker.position.y, middle.z + walker.position.z};
      }
      // With no walkers the sum is divided by 1 instead of 0, and the camera looks at the origin.
      const auto count = static_cast<float>(walkers.empty() ? 1 : walkers.size());
      middle = {middle.x / count, middle.y / count, middle.z / count};
      // Walkers at (10, 0, 20) and (30, 0, 40) have their middle at (20, 0, 30), which puts the
      // eye at (20, 45, -25).
      const Vec3<float> eye{middle.x, middle.y + PICTURE_WATCH_HEIGHT, middle.z - PICTURE_WATCH_DISTANCE};
      camera->Set_Matrix(Look_At(eye, middle));
      facade->Render_Frame(now);
      std::printf("camera %g %g %g look %g %g %g\n", static_cast<double>(eye.x), static_cast<double>(eye.y),
                  static_cast<double>(eye.z), static_cast<double>(middle.x), static_cast<double>(middle.y),
                  static_cast<double>(middle.z));
      written = Write_Demo_Png(*dynamic_cast<DirectX_8::Driver *>(facade->Driver()), png);
      if (!written) {
        std::fprintf(stderr, "move: \"%s\" could not be written\n", png.c_str());
      }
    }
  }
  Client_Landscape::Set_Scene(nullptr);
  return written;
}
