/*
 * Derives an arc's signed sweep from its two angles; the angle at a fraction, the length and the
 * point all build on that sweep. Angles are reduced to one turn before they are compared.
 */
#include "core/Angle_Arc.h"

#include "core/Angle_Constants.h"

#include <cmath>

namespace {

constexpr float INVERSE_TWO_PI = 0.15915494f;

// Rounds to nearest and steps back if that overshot: 2.7 gives 3, then 2; -0.3 gives 0, then -1.
float Floor_By_Rounding(const float value) {
  const long nearest = std::lrintf(value);
  return static_cast<float>(static_cast<float>(nearest) > value ? nearest - 1 : nearest);
}

}  // namespace

float Reduce_Angle(const float a) { return a - Floor_By_Rounding(a * INVERSE_TWO_PI) * TWO_PI; }

float Angle_Arc::Get_Sweep() const {
  const float start = Reduce_Angle(start_angle);
  const float end = Reduce_Angle(end_angle);
  float turn = clockwise != 0 ? start - end : end - start;
  // Anticlockwise from 3pi/2 to pi/2 the difference is -pi, and a full turn more makes it pi.
  if (turn < 0.0f) {
    turn += TWO_PI;
  }
  return clockwise != 0 ? -turn : turn;
}

float Angle_Arc::Angle_At(const float t) const { return Reduce_Angle(start_angle + t * Get_Sweep()); }

float Angle_Arc::Get_Length() const { return radius * std::fabs(Get_Sweep()); }

void Angle_Arc::Point_At(const float t, Vec2<float> &out) const {
  const float a = Angle_At(t);
  out = {centre_x + radius * std::cos(a), centre_y + radius * std::sin(a)};
}
