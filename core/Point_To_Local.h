#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Vec3_Arithmetic.h"

// R*(p - t): with R already inverted, carries a world point into the local
// space of the transform (R, t).
inline Vec3<float> Point_To_Local(const Matrix3x4_template<float> &inverted, const Vec3<float> &p) {
  const Vec3<float> translation = {inverted.m[0][3], inverted.m[1][3], inverted.m[2][3]};
  Vec3<float> local;
  Matrix3x4_Rotate_Vector(inverted, Vec3_Subtract(p, translation), local);
  return local;
}
