#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Engine_Game_Set_Services;
class Engine_options;
class Game_interface;
class Game_view;
class Placed_Camera;
class Physical_Object_Blueprint;
class Platform_services;
class Scene_manager;
class Server_Landscape;
namespace platform {
class Window;
}

// The move tool's picture of its client's last frame: a window on the
// drawing device, and a scene in which the level's landscape and a model of
// each walker where the client last placed it are drawn, seen from above and
// south of the walkers.
class Move_Picture {
 public:
  // A walker as the client holds it.
  struct Walker {
    const Physical_Object_Blueprint *blueprint = nullptr;
    Vec3<float> position;
    float heading = 0.0f;
  };

  Move_Picture();
  // After the game set is unloaded: its models go back to the display here.
  ~Move_Picture();
  Move_Picture(const Move_Picture &) = delete;
  Move_Picture &operator=(const Move_Picture &) = delete;

  // Opens the window and makes the game set's models loadable on its
  // display; before the level loads. False after a message.
  bool Open(uint32_t width, uint32_t height);
  // Draws one frame at the time (milliseconds) and writes it; prints the
  // camera. False after a message when nothing was written.
  bool Draw(Server_Landscape &landscape, const std::vector<Walker> &walkers, uint32_t now,
            const std::string &png);

 private:
  std::unique_ptr<Engine_options> options;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Platform_services> services;
  std::unique_ptr<Game_interface> facade;
  std::unique_ptr<Scene_manager> scene;
  std::unique_ptr<Placed_Camera> camera;
  std::unique_ptr<Game_view> view;
  std::unique_ptr<Engine_Game_Set_Services> models;
};
