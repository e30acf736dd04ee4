#pragma once

#include "core/Integer_Types.h"
#include "core/Vec2.h"

// A circular arc along which units move: from the start angle to the end
// angle about the centre, anticlockwise unless the clockwise flag is set.
// Angles are radians measured anticlockwise from +x.
struct Angle_Arc {
  float centre_x;
  float centre_y;
  float radius;
  float start_angle;
  float end_angle;
  uInt8 clockwise;

  // The signed turn from start to end in the arc's direction: in [0, 2pi)
  // anticlockwise, in (-2pi, 0] clockwise.
  float Get_Sweep() const;
  // The angle a fraction t along the arc, in [0, 2pi).
  float Angle_At(float t) const;
  float Get_Length() const;
  void Point_At(float t, Vec2<float> &out) const;
};

// a reduced to [0, 2pi) the way every float angle routine of the game does it:
// by the float nearest 1/(2pi), a floor found by rounding and correcting, and
// the float 2pi. Rounding may leave a result a hair outside the range.
float Reduce_Angle(float a);
