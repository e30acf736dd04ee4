#pragma once

#include "v/Structures/Camera.h"

#include <cstdint>

class Camera_clock;
class Camera_path;
class Engine_options;

// A camera that only plays paths, as the briefing clip viewer does: it sees
// further and wider than the game camera. A finished path is not stopped:
// its last key is held until stop.
class Camera_path_player : public Camera {
 public:
  static constexpr float FAR_CLIP = 1000.0f;
  static constexpr float FIELD_OF_VIEW = 1.15f;

  // clock (borrowed, may be null) drives the path; without one the frame
  // time does.
  Camera_path_player(const Engine_options &options, const Camera_clock *clock);

  // path is borrowed until stop. False, nothing changed, while a path plays.
  // A given clock replaces the stored one; the path starts offset
  // milliseconds in.
  virtual bool play(Camera_path &path, const Camera_clock *clock, uint32_t offset);
  virtual void stop();
  const Camera_path *Path() const { return path; }

 protected:
  void update(uint32_t time) override;

 private:
  Camera_path *path = nullptr;
  const Camera_clock *clock;
  uint32_t lastFrame = 0;
};
