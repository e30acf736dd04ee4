#pragma once

#include "core/Vec3.h"

#include "v/Structures/Draw_context.h"

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class Game_interface;
class Renderable;
class Scene_manager;
class Viewport;
struct Screen_rect;

// What the game holds to show a scene: its viewport in the facade's frame
// and the 2D drawing that runs after the scene each frame. Views must go
// before the facade.
class Game_view {
 public:
  // overlay: the facade's one overlay viewport, drawn after all the others.
  Game_view(Game_interface &facade, Scene_manager &scene, const Screen_rect &rect, Camera &camera, bool overlay);
  ~Game_view();
  Game_view(const Game_view &) = delete;
  Game_view &operator=(const Game_view &) = delete;

  // Called after the scene with a drawing context on this view and the
  // argument, in the order added; the driver is flushed after each.
  void Add_Render_Callback(Draw_context::Callback callback, void *argument);
  void Run_Callbacks(uint32_t time);

  void Collect_Picks(std::vector<Renderable *> &out) const;
  void Forget_Renderable(Renderable &renderable);
  // The landscape point under the cursor in the last frame; (1, 1, 1) when
  // there was none.
  Vec3<float> Get_Landscape_Pick() const;
  uint32_t Landscape_Pick_Count() const;
  // Its tile; (0, 0) when there was none.
  void Get_Pick_Tile(uint16_t &column, uint16_t &row) const;
  // Draws this view's viewport last from now on.
  void Raise();

  Viewport &Get_Viewport() const { return *viewport; }
  Game_interface &Facade() const { return facade; }

 private:
  Game_interface &facade;
  Viewport *viewport;
  std::vector<std::unique_ptr<Draw_context>> callbacks;
};
