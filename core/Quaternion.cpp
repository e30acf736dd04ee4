#include "core/Quaternion.h"

#include <cmath>

namespace {

// Interpolation switches from the exact arc to the straight blend at this
// dot product, where sin(theta) would be too small to divide by safely.
constexpr float STRAIGHT_BLEND_FROM = 0.95f;

// The trace carries a rounding error of a few units in the last place of 1,
// and w and the axis divided by it inherit that error over the trace. Half
// turns, whose exact trace is 0, would come out as near-zero quaternions.
// Below this bound the diagonal route is taken instead: it is exact there,
// since one of x, y, z is then large.
constexpr float TRUSTED_TRACE = 0.01f;

// For a rotation whose trace is too small to recover w from: i is the axis
// with the largest diagonal element, j and k follow it in cyclic order.
Quaternion From_Dominant_Axis(const Matrix3x4_template<float> &matrix, const int i) {
  const float(&m)[3][4] = matrix.m;
  const int j = (i + 1) % 3;
  const int k = (i + 2) % 3;
  const float r = std::sqrt(1.0f + m[i][i] - m[j][j] - m[k][k]);
  const float twiceR = 2.0f * r;
  float axis[3];
  axis[i] = r / 2.0f;
  axis[j] = (m[i][j] + m[j][i]) / twiceR;
  axis[k] = (m[i][k] + m[k][i]) / twiceR;
  const float w = (m[k][j] - m[j][k]) / twiceR;
  return {w, axis[0], axis[1], axis[2]};
}

int Largest_Diagonal_Axis(const Matrix3x4_template<float> &matrix) {
  const float m00 = matrix.m[0][0];
  const float m11 = matrix.m[1][1];
  const float m22 = matrix.m[2][2];
  if (m00 > m11) {
    return m00 > m22 ? 0 : 2;
  }
  return m22 > m11 ? 2 : 1;
}

}  // namespace

Quaternion Quaternion::From_Matrix(const Matrix3x4_template<float> &matrix) {
  const float(&m)[3][4] = matrix.m;
  const float trace = m[1][1] + m[0][0] + m[2][2] + 1.0f;
  if (trace > TRUSTED_TRACE) {
    const float s = std::sqrt(trace);
    const float g = 0.5f / s;
    return {0.25f / g, g * (m[2][1] - m[1][2]), g * (m[0][2] - m[2][0]), g * (m[1][0] - m[0][1])};
  }
  return From_Dominant_Axis(matrix, Largest_Diagonal_Axis(matrix));
}

Quaternion Quaternion::Slerp(const Quaternion &q1, const Quaternion &q2, const float t) {
  Quaternion to = q2;
  float d = q1.Dot(q2);
  if (d < 0.0f) {
    to.Scale(-1.0f);
    d = -d;
  }
  if (d < STRAIGHT_BLEND_FROM) {
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    const float weight1 = std::sin((1.0f - t) * theta);
    const float weight2 = std::sin(t * theta);
    return {(q1.w * weight1 + to.w * weight2) / sinTheta, (q1.x * weight1 + to.x * weight2) / sinTheta,
            (q1.y * weight1 + to.y * weight2) / sinTheta, (q1.z * weight1 + to.z * weight2) / sinTheta};
  }
  Quaternion blend = to;
  blend.Subtract(q1).Scale(t).Add(q1);
  const float length = std::sqrt(blend.Length_Squared());
  if (length > 0.0f) {
    blend = {blend.w / length, blend.x / length, blend.y / length, blend.z / length};
  }
  return blend;
}

Quaternion &Quaternion::Set_Slerp(const Quaternion &q1, const Quaternion &q2, const float t) {
  *this = Slerp(q1, q2, t);
  return *this;
}

Quaternion &Quaternion::Scale(const float f) {
  w *= f;
  x *= f;
  y *= f;
  z *= f;
  return *this;
}

Quaternion &Quaternion::Add(const Quaternion &q) {
  w += q.w;
  x += q.x;
  y += q.y;
  z += q.z;
  return *this;
}

Quaternion &Quaternion::Subtract(const Quaternion &q) {
  w -= q.w;
  x -= q.x;
  y -= q.y;
  z -= q.z;
  return *this;
}
