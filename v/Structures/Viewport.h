#pragma once

#include "core/Vec3.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_state.h"

#include <cstdint>
#include <set>
#include <vector>

class Camera;
class Game_interface;
class Game_view;
class Rasteriser_driver;
class Renderable;
class Scene_manager;

// A view onto one scene through one camera inside one screen rectangle. While
// it draws, it gathers the renderables under the mouse; afterwards the view's
// own 2D drawing runs on top. Made and destroyed by the facade only.
class Viewport {
 public:
  // Everything is borrowed: the view owns the viewport's place in the
  // facade, the caller the scene and the camera.
  Viewport(Game_interface &facade, Scene_manager &scene, const Screen_rect &rect, Camera &camera, Game_view *view);
  ~Viewport();
  Viewport(const Viewport &) = delete;
  Viewport &operator=(const Viewport &) = delete;

  // One frame; tag is the facade's frame counter. Needs the facade's driver.
  void Render(uint32_t time, uint32_t tag);

  // A normal renderable offered to picking pushes out the low-priority ones
  // offered before it and keeps those after it out.
  void Offer_Pick(Renderable &renderable);
  // The same rules; the nearest one offered with a distance below 1 is the
  // only pick.
  void Offer_Pick_At(Renderable &renderable, float distance);
  // The nearest one offered with a distance, else the offered set in the
  // order the renderables were made.
  void Collect_Picks(std::vector<Renderable *> &out) const;
  void Forget(Renderable &renderable);
  // The mesh draw's way in: an offer, then one with the distance when the
  // pick ray met the mesh (fraction below 1).
  static void Receive_Pick(Viewport *viewport, Renderable &renderable, float fraction);

  // Whether (x, y), in drawing-area pixels, lies in the viewport, edges
  // included; screen then holds it from -1 to 1, y up.
  static bool Screen_Point(float x, float y, float left, float top, float width, float height, float (&screen)[2]);

  void Set_Enabled(bool on) { enabled = on; }
  bool Enabled() const { return enabled; }
  bool Landscape_Hit() const { return landscapeHit; }
  const Vec3<float> &Landscape_Point() const { return landscapePoint; }
  // Counts the frames' ground picks, so that a caller can wait for one made
  // after an input at the cursor's place then.
  uint32_t Landscape_Pick_Count() const { return landscapePicks; }
  Rasteriser_driver &Driver() const;
  Game_interface &Facade() const { return facade; }
  Camera &Get_Camera() const { return camera; }
  Scene_manager &Scene() const { return scene; }
  Game_view *View() const { return view; }
  const Screen_rect &Rect() const { return rect; }
  void Set_Rect(const Screen_rect &newRect) { rect = newRect; }
  // The font, scale and colour of text drawn on the view.
  Draw_state &Text_State() { return textState; }
  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }

 private:
  struct By_Creation {
    bool operator()(const Renderable *a, const Renderable *b) const;
  };

  // Applies the priority rules; false when the offer is to be ignored.
  bool Admit(Renderable &renderable, bool markLowPriority);
  void Clear_Picks();
  void Pick_Landscape();

  Game_interface &facade;
  uint32_t width = 0;
  uint32_t height = 0;
  Scene_manager &scene;
  Screen_rect rect;
  Camera &camera;
  bool enabled = true;
  std::set<Renderable *, By_Creation> pickSet;
  float bestDistance = 1.0f;
  Renderable *best = nullptr;
  bool lowPriorityPresent = false;
  bool normalSeen = false;
  bool landscapeHit = false;
  Vec3<float> landscapePoint{1.0f, 1.0f, 1.0f};
  uint32_t landscapePicks = 0;
  Draw_state textState;
  Game_view *view;
};
