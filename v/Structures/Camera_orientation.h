#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Vec3.h"

// The camera matrix of a pitch and a heading at a position: the turn by the
// heading about the vertical axis after the tilt by the pitch, so that the
// columns are right (cos h, 0, sin h), up, and forward
// (-sin h cos p, sin p, cos h cos p).
Matrix3x4_template<float> Camera_Orientation(float pitch, float heading, const Vec3<float> &position);
