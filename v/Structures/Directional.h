#pragma once

#include <cstdint>

// Something that faces a way: a pitch and a heading (about the vertical y
// axis), in radians.
class Directional {
 public:
  virtual ~Directional() = default;
  // Pitch, then heading.
  virtual void set_direction(const float angles[2]) {
    pitch = angles[0];
    heading = angles[1];
  }

  // The two angles as the 16-bit orientation code of the messages between
  // server and client: pitch steps in the high byte, heading steps in the
  // low byte, 255 steps a turn. A negative heading borrows a step from the
  // pitch byte; peers decode exactly this, so it stays.
  uint16_t Pack_Angles() const;
  // Sets both angles from a code; a full turn of pitch becomes 0.
  void Unpack_Angles(uint16_t code);

  float pitch = 0.0f;
  float heading = 0.0f;
};
