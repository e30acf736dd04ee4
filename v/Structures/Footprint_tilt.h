#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

class Ground_heights;

// Steeper ground tilts a model by this much only (33 degrees).
inline constexpr float MAX_FOOTPRINT_TILT = 0.57595867f;

// The rotation of a model standing at position with the heading, tilted to
// the ground under its front centre and back corners; corner and size are
// its footprint (x, z), already scaled. False, matrix untouched, when one of
// the three points is off the ground or they lie on one line.
bool Footprint_Tilt_Rotation(const Ground_heights &ground, const Vec3<float> &position, float heading,
                             const Vec2<float> &corner, const Vec2<float> &size, Matrix3x4_template<float> &matrix);
