#pragma once

#include "core/Matrix3x4_template.h"

// A rotation as a unit quaternion, scalar part first. Plain aggregate, laid
// out exactly as {w, x, y, z}.
struct Quaternion {
  float w;
  float x;
  float y;
  float z;

  friend bool operator==(const Quaternion &, const Quaternion &) = default;

  // The rotation of the matrix's linear part R.
  static Quaternion From_Matrix(const Matrix3x4_template<float> &matrix);
  // Spherical interpolation along the shorter arc, t not clamped. Far apart
  // the result is the exact arc, not renormalised; close together (dot
  // product 0.95 or more) it is the normalised straight blend.
  static Quaternion Slerp(const Quaternion &q1, const Quaternion &q2, float t);
  Quaternion &Set_Slerp(const Quaternion &q1, const Quaternion &q2, float t);

  float Dot(const Quaternion &q) const { return w * q.w + x * q.x + y * q.y + z * q.z; }
  float Length_Squared() const { return Dot(*this); }
  Quaternion &Scale(float f);
  Quaternion &Add(const Quaternion &q);
  Quaternion &Subtract(const Quaternion &q);
};

static_assert(sizeof(Quaternion) == 16);
