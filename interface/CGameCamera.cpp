/*
 * Passes a screen rectangle from the game window to the view through a single slot:
 * Set_View_Rectangle orders, clamps and stores it, and Take_View_Rectangle hands it out and clears
 * the pending flag, so a second take returns 0. The camera runs on the application clock.
 */
#include "interface/CGameCamera.h"

#include "PelmWindows/CPwApplication.h"
#include "clientserver/Time_Manager.h"
#include "interface/Game.h"
#include "v/Structures/Camera_clock.h"

#include <algorithm>
#include <utility>

namespace {

// The player flies the camera on the application's time, which runs on while
// the game is paused or locked.
const Camera_clock &Application_Camera_Clock() {
  static const Camera_clock_of<Time_Manager> clock(Time_Manager::Application_Clock());
  return clock;
}

}  // namespace

CGameCamera::CGameCamera(const Engine_options &options, Scene_manager *scene)
    : Cinematographer(options, scene, Application_Camera_Clock()) {}

bool CGameCamera::Keyboard_Focus_On_Game() const {
  const Game *const game = Game::Instance();
  return game != nullptr && CPwApplication::Instance().GetFocus() == game;
}

void CGameCamera::Set_View_Rectangle(const float (&rectangle)[4], const int32_t kind) {
  rectTaken = 0;
  rectPending = 0;
  std::copy(std::begin(rectangle), std::end(rectangle), viewRect);
  if (viewRect[0] > viewRect[2]) {
    std::swap(viewRect[0], viewRect[2]);
  }
  if (viewRect[1] > viewRect[3]) {
    std::swap(viewRect[1], viewRect[3]);
  }
  for (float &value : viewRect) {
    value = std::clamp(value, 0.0f, 1.0f);
  }
  // Tested after clamping, so a box wholly off the screen, such as x from 1.2 to 1.5, collapses to
  // 1 and 1 and is dropped.
  if (viewRect[0] == viewRect[2] || viewRect[1] == viewRect[3]) {
    return;
  }
  rectPending = 1;
  // Must compare before rectKind is overwritten, or every rectangle would match.
  if (kind == rectKind) {
    rectTaken = 1;
  }
  rectKind = kind;
}

int32_t CGameCamera::Take_View_Rectangle(float (&rectangle)[4]) {
  if (rectPending == 0) {
    return 0;
  }
  rectPending = 0;
  rectTaken = 1;
  std::copy(std::begin(viewRect), std::end(viewRect), rectangle);
  return rectKind == AROUND_CURSOR ? 2 : 1;
}
