/*
 * Returns each result by value, so a call may assign over its own input, as in a = Vec3_Add(a, b).
 */
#pragma once

#include "core/Vec3.h"

// Component-wise arithmetic on float vectors for the geometry routines.

inline Vec3<float> Vec3_Add(const Vec3<float> &a, const Vec3<float> &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

inline Vec3<float> Vec3_Subtract(const Vec3<float> &a, const Vec3<float> &b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// a + t*b.
inline Vec3<float> Vec3_Add_Scaled(const Vec3<float> &a, const float t, const Vec3<float> &b) {
  return {a.x + t * b.x, a.y + t * b.y, a.z + t * b.z};
}

// Operand order sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), swapped it gives (0,0,-1).
inline Vec3<float> Vec3_Cross(const Vec3<float> &a, const Vec3<float> &b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
