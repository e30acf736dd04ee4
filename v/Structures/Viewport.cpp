/*
 * Draws one frame of a scene through a camera and works out what lies under the cursor. Render
 * empties the pick state, sets up driver and camera, and draws the scene, during which renderables
 * can be offered; it then picks the ground and runs the view's callbacks. Collect_Picks reads the
 * offers until the next Render clears them.
 */
#include "v/Structures/Viewport.h"

#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"

#include <iterator>

Viewport::Viewport(Game_interface &facade, Scene_manager &scene, const Screen_rect &rect, Camera &camera,
                   Game_view *const view)
    : facade(facade), scene(scene), rect(rect), camera(camera), view(view) {}

Viewport::~Viewport() = default;

// Set order follows creation, not addresses, so picks come out the same way round; two renderables
// with equal serials would count as one.
bool Viewport::By_Creation::operator()(const Renderable *a, const Renderable *b) const {
  return a->Creation_Serial() < b->Creation_Serial();
}

Rasteriser_driver &Viewport::Driver() const { return *facade.Driver(); }

void Viewport::Clear_Picks() {
  pickSet.clear();
  bestDistance = 1.0f;
  best = nullptr;
  lowPriorityPresent = false;
  normalSeen = false;
}

void Viewport::Render(const uint32_t time, const uint32_t tag) {
  // Cleared before the enabled test, so a disabled viewport keeps no picks from an earlier frame.
  Clear_Picks();
  if (!enabled) {
    return;
  }
  Rasteriser_driver &driver = Driver();
  driver.Set_Viewport_Rect(rect);
  width = driver.Viewport_Width();
  height = driver.Viewport_Height();
  driver.Set_Current_Camera(&camera);
  camera.Frame_Step(time);
  driver.Update_Camera_Projection();
  scene.Render(time, *this, tag);
  Pick_Landscape();
  driver.flush();
  if (view != nullptr) {
    view->Run_Callbacks(time);
  }
}

void Viewport::Pick_Landscape() {
  landscapeHit = false;
  // Counted even when nothing is hit, so a waiting caller still sees that the pick was made.
  ++landscapePicks;
  float x = 0.0f;
  float y = 0.0f;
  if (!facade.Get_Cursor_Position(x, y)) {
    return;
  }
  const Rasteriser_driver &driver = Driver();
  float screen[2];
  float point[3];
  if (Screen_Point(x, y, static_cast<float>(driver.Viewport_Left()), static_cast<float>(driver.Viewport_Top()),
                   static_cast<float>(driver.Viewport_Width()), static_cast<float>(driver.Viewport_Height()),
                   screen) &&
      scene.Pick(screen[0], screen[1], point, camera)) {
    landscapeHit = true;
    landscapePoint = {point[0], point[1], point[2]};
  }
}

bool Viewport::Screen_Point(const float x, const float y, const float left, const float top, const float width,
                            const float height, float (&screen)[2]) {
  if (width <= 0.0f || height <= 0.0f || x < left || x > left + width || y < top || y > top + height) {
    return false;
  }
  // With left 100 and width 200, x = 150 gives 50 / 200 * 2 - 1 = -0.5; y is negated as pixels run
  // downwards.
  screen[0] = (x - left) / width * 2.0f - 1.0f;
  screen[1] = -((y - top) / height * 2.0f - 1.0f);
  return true;
}

bool Viewport::Admit(Renderable &renderable, const bool markLowPriority) {
  if ((renderable.Flags() & Renderable::LOW_PRIORITY_PICK) != 0) {
    if (normalSeen) {
      return false;
    }
    lowPriorityPresent = lowPriorityPresent || markLowPriority;
    return true;
  }
  if (lowPriorityPresent) {
    // The first normal offer after low-priority ones throws those out, the nearest hit included;
    // normalSeen then refuses later ones until Clear_Picks.
    if (best != nullptr && (best->Flags() & Renderable::LOW_PRIORITY_PICK) != 0) {
      best = nullptr;
      bestDistance = 1.0f;
    }
    std::erase_if(pickSet, [](const Renderable *r) { return (r->Flags() & Renderable::LOW_PRIORITY_PICK) != 0; });
    lowPriorityPresent = false;
  }
  normalSeen = true;
  return true;
}

void Viewport::Offer_Pick(Renderable &renderable) {
  if (Admit(renderable, true)) {
    pickSet.insert(&renderable);
  }
}

void Viewport::Offer_Pick_At(Renderable &renderable, const float distance) {
  if (Admit(renderable, false) && distance < bestDistance) {
    bestDistance = distance;
    best = &renderable;
  }
}

void Viewport::Receive_Pick(Viewport *const viewport, Renderable &renderable, const float fraction) {
  if (viewport == nullptr) {
    return;
  }
  viewport->Offer_Pick(renderable);
  if (fraction < 1.0f) {
    viewport->Offer_Pick_At(renderable, fraction);
  }
}

void Viewport::Collect_Picks(std::vector<Renderable *> &out) const {
  out.clear();
  // best and bestDistance are set and reset together, so a distance below 1 means best is not
  // null.
  if (bestDistance < 1.0f) {
    out.push_back(best);
    return;
  }
  out.assign(pickSet.begin(), pickSet.end());
}

void Viewport::Forget(Renderable &renderable) {
  // The lookup compares Creation_Serial, so the renderable must still be alive here.
  pickSet.erase(&renderable);
  if (best == &renderable) {
    best = nullptr;
    bestDistance = 1.0f;
  }
}
