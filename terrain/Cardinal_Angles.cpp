#include "terrain/Cardinal_Angles.h"

#include "core/Angle_Constants.h"

namespace {

constexpr float CARDINAL_TOLERANCE = 0.5f;

bool Angle_Near(const float angle, const float direction) {
  return angle == direction || (angle > direction - CARDINAL_TOLERANCE && angle < direction + CARDINAL_TOLERANCE);
}

}  // namespace

bool Angle_Near_Zero(const float angle) { return Angle_Near(angle, 0.0f); }

bool Angle_Near_Half_Pi(const float angle) { return Angle_Near(angle, HALF_PI); }

bool Angle_Near_Pi(const float angle) { return Angle_Near(angle, PI); }

bool Angle_Near_Three_Half_Pi(const float angle) { return Angle_Near(angle, THREE_HALF_PI); }

// The four neighbourhoods are a whole radian narrower than the quarter turns
// between them, so an angle is near one of them at most.
bool Angles_Same_Cardinal(const float a, const float b) {
  return (Angle_Near_Pi(a) && Angle_Near_Pi(b)) || (Angle_Near_Zero(a) && Angle_Near_Zero(b)) ||
         (Angle_Near_Half_Pi(a) && Angle_Near_Half_Pi(b)) ||
         (Angle_Near_Three_Half_Pi(a) && Angle_Near_Three_Half_Pi(b));
}
