#pragma once

namespace platform {

// Where the mix is heard from, in the game's left-handed frame (x to the
// right, y up, z away from the viewer).
struct Audio_Listener {
  float position[3] = {0.0f, 0.0f, 0.0f};
  // Unit vector to the listener's right.
  float right[3] = {1.0f, 0.0f, 0.0f};

  // Placed from the viewing and up axes; a degenerate pair keeps x as right.
  void Set(const float newPosition[3], const float front[3], const float top[3]);
};

}  // namespace platform
