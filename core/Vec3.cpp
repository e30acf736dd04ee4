/*
 * Measures, normalises and turns 3D float directions, and converts them to and from angles. The
 * angle getters pass pairs of components to Vec2::Angle and so share its range, with 0 kept for
 * their own zero tests. Arccosines go through one clamping helper.
 */
#include "core/Vec3.h"

#include "core/Vec2.h"

#include <algorithm>
#include <cmath>

namespace {

// Dot products of unit vectors can stray past +-1 by rounding, which would
// make the arccosine a NaN.
float Clamped_Acos(const float cosine) {
  return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

// The zero vector's angle is 0 rather than Vec2::Angle's 3pi/2.
float Angle_Unless_Zero(const bool zero, const Vec2<float> &v) {
  return zero ? 0.0f : v.Angle();
}

// arccos(1 - y) climbing, -arccos(1 + y) falling.
float Climb(const float y) {
  if (y >= 0.0f) {
    return Clamped_Acos(1.0f - y);
  }
  return -Clamped_Acos(1.0f + y);
}

}  // namespace

float Vec3<float>::Length() const {
  if (x == 0.0f && y == 0.0f && z == 0.0f) {
    return 0.0f;
  }
  const float sum = x * x + y * y + z * z;
  return std::sqrt(sum);
}

void Vec3<float>::Normalise() {
  const float length = Length();
  if (length == 0.0f) {
    return;
  }
  const float k = 1.0f / length;
  x *= k;
  y *= k;
  z *= k;
}

Vec3<float> Vec3<float>::Normalised() const {
  Vec3 copy = *this;
  copy.Normalise();
  return copy;
}

Vec3<float> Vec3<float>::Divided(const float s) const {
  const float k = 1.0f / s;
  return {x * k, y * k, z * k};
}

float Vec3<float>::Signed_Angle_To(const Vec3 &b) const {
  const float angle = Clamped_Acos(Dot(b));
  // Only x and z decide the sign: from +x to +z the test is -1 and the angle +pi/2. A turn
  // straight up makes it 0 and also counts as positive.
  if (z * b.x - x * b.z > 0.0f) {
    return -angle;
  }
  return angle;
}

float Vec3<float>::Angle_Between(const Vec3 &b) const {
  return Normalised().Signed_Angle_To(b.Normalised());
}

void Vec3<float>::Set_From_Angles(const float a, const float b, const float c) {
  const float sinA = std::sin(a);
  const float cosA = std::cos(a);
  const float sinB = std::sin(b);
  const float cosB = std::cos(b);
  const float sinC = std::sin(c);
  const float cosC = std::cos(c);
  // c rolls the direction made by a and b about the z axis, so z does not depend on it. With c 0,
  // a alone gives (0, sin a, cos a) and b alone (-sin b, 0, cos b).
  x = -cosC * sinB - sinC * cosB * sinA;
  y = sinA * cosC * cosB - sinB * sinC;
  z = cosB * cosA;
}

void Vec3<float>::Get_X_And_Z_Angles(float &first, float &second) const {
  first = Angle_Unless_Zero(z == 0.0f && y == 0.0f, {z, y});
  const float yzLength = Vec2<float>{y, z}.Length();
  second = Angle_Unless_Zero(z == 0.0f && x == 0.0f, {yzLength, -x});
}

void Vec3<float>::Get_Heading_And_Pitch(float &pitch, float &heading) const {
  heading = Angle_Unless_Zero(z == 0.0f && x == 0.0f, {z, -x});
  const float groundLength = Vec2<float>{z, -x}.Length();
  // A level direction with z not 0 has a pitch of 2pi, not 0, as Vec2::Angle gives for +x.
  pitch = Angle_Unless_Zero(z == 0.0f && y == 0.0f, {groundLength, y});
}

void Vec3<float>::Turn_Towards(const Vec3 &b, const float phi) {
  const float d = Dot(b);
  // A larger cosine is a smaller angle, so a direction already within phi is left alone.
  if (std::cos(phi) <= d) {
    return;
  }
  const float theta = Clamped_Acos(d);
  const float sinTheta = std::sin(theta);
  // At 90 degrees apart with phi 30 the weights are 0.5 and 0.866, and the result's dot product
  // with b is 0.866, the cosine of 30 degrees.
  const float weightA = std::sin(phi);
  const float weightB = std::sin(theta - phi);
  x = (weightA * x + weightB * b.x) / sinTheta;
  y = (weightA * y + weightB * b.y) / sinTheta;
  z = (weightA * z + weightB * b.z) / sinTheta;
}

float Vec3_Y_Angle_Difference(const Vec3<float> &a, const Vec3<float> &b) {
  return Climb(a.y) - Climb(b.y);
}
