/*
 * Plays a borrowed path by writing its view into the camera's matrix on each update, timed by a
 * clock or else by the frame time.
 */
#include "v/Structures/Camera_path_player.h"

#include "v/Structures/Camera_clock.h"
#include "v/Structures/Camera_path.h"

Camera_path_player::Camera_path_player(const Engine_options &options, const Camera_clock *clock_)
    : Camera(options), clock(clock_) {
  Set_Far(FAR_CLIP);
  Set_Field_Of_View(FIELD_OF_VIEW);
}

bool Camera_path_player::play(Camera_path &newPath, const Camera_clock *newClock, const uint32_t offset) {
  if (path != nullptr) {
    return false;
  }
  if (newClock != nullptr) {
    clock = newClock;
  }
  path = &newPath;
  // Without a clock the path is timed by the frames; it starts at the last.
  path->Set_Start((clock != nullptr ? clock->Current_Milliseconds() : lastFrame) - offset);
  return true;
}

void Camera_path_player::stop() { path = nullptr; }

void Camera_path_player::update(const uint32_t time) {
  // Noted even while no path plays, so that a clockless play can start from it; an offset of 500
  // sets the start 500 ms earlier.
  lastFrame = time;
  if (path != nullptr) {
    path->Evaluate(clock != nullptr ? clock->Current_Milliseconds() : time, matrix);
  }
}
