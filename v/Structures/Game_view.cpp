/*
 * Ties one viewport in the facade to the game code that draws over it and asks what lies under the
 * cursor. The constructor registers the view and the destructor removes it, so the viewport
 * pointer is borrowed from the facade. Pick queries go to the viewport, and callbacks draw with
 * its rectangle and text state once a display exists.
 */
#include "v/Structures/Game_view.h"

#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Viewport.h"

#include <cmath>

namespace {

// Tiles are five world units on a side.
constexpr float TILES_PER_UNIT = 0.2f;

}  // namespace

Game_view::Game_view(Game_interface &facade, Scene_manager &scene, const Screen_rect &rect, Camera &camera,
                     const bool overlay)
    : facade(facade), viewport(&facade.Add_Viewport(*this, rect, camera, scene, overlay)) {}

Game_view::~Game_view() { facade.Remove_View(*this); }

void Game_view::Add_Render_Callback(const Draw_context::Callback callback, void *const argument) {
  callbacks.push_back(std::make_unique<Draw_context>(callback, argument));
}

void Game_view::Run_Callbacks(const uint32_t time) {
  Display_system *const display = facade.Display();
  if (display == nullptr) {
    return;
  }
  // A callback must not add another one to this view: growing the vector would invalidate the
  // iterators of this loop.
  for (const std::unique_ptr<Draw_context> &context : callbacks) {
    context->Run(time, viewport->Rect(), viewport->Text_State(), *display);
  }
}

void Game_view::Collect_Picks(std::vector<Renderable *> &out) const { viewport->Collect_Picks(out); }

void Game_view::Forget_Renderable(Renderable &renderable) { viewport->Forget(renderable); }

Vec3<float> Game_view::Get_Landscape_Pick() const {
  return viewport->Landscape_Hit() ? viewport->Landscape_Point() : Vec3<float>{1.0f, 1.0f, 1.0f};
}

uint32_t Game_view::Landscape_Pick_Count() const { return viewport->Landscape_Pick_Count(); }

void Game_view::Get_Pick_Tile(uint16_t &column, uint16_t &row) const {
  column = row = 0;
  if (viewport->Landscape_Hit()) {
    const Vec3<float> &point = viewport->Landscape_Point();
    // floor rounds down for negative places too, where a plain cast would round toward zero. An x
    // of 12 gives 2.4 and so column 2.
    column = static_cast<uint16_t>(static_cast<int32_t>(std::floor(point.x * TILES_PER_UNIT)));
    row = static_cast<uint16_t>(static_cast<int32_t>(std::floor(point.z * TILES_PER_UNIT)));
  }
}

void Game_view::Raise() { facade.Raise_Viewport(*viewport); }
