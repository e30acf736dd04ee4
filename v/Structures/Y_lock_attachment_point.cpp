/*
 * Rebuilds the rotation as a pure turn about y, taken from the x column, or from the z column when
 * the x axis points straight up or down; the translation stays.
 */
#include "v/Structures/Y_lock_attachment_point.h"

#include <cmath>

void Y_lock_attachment_point::Modify(Matrix3x4_template<float> &out, const Matrix3x4_template<float> &in) const {
  out = in;
  out.m[0][1] = out.m[1][0] = out.m[1][2] = out.m[2][1] = 0.0f;
  out.m[1][1] = 1.0f;
  if (in.m[0][0] != 0.0f || in.m[2][0] != 0.0f) {
    // Dividing by the length removes scale: 3 and 4 give length 5, c = 0.6, s = 0.8.
    const float length = std::hypot(in.m[0][0], in.m[2][0]);
    const float c = in.m[0][0] / length;
    const float s = in.m[2][0] / length;
    out.m[0][0] = c;
    out.m[2][0] = s;
    out.m[0][2] = -s;
    out.m[2][2] = c;
  } else {
    const float length = std::hypot(in.m[0][2], in.m[2][2]);
    // A matrix with no x or z extent at all keeps no turn.
    const float s = length > 0.0f ? in.m[0][2] / length : 0.0f;
    const float c = length > 0.0f ? in.m[2][2] / length : 1.0f;
    out.m[0][2] = s;
    out.m[2][0] = -s;
    out.m[0][0] = c;
    out.m[2][2] = c;
  }
}
