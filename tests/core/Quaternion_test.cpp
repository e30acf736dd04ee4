/*
 * Checks quaternions against rotation matrices and tests spherical interpolation between them.
 * Components are listed as w, x, y, z. The matrix tests turn a quaternion into a matrix and back,
 * and accept either sign of the result, since both mean one rotation. The interpolation tests
 * compare signs strictly, because there the sign shows which arc was taken.
 */
#include "core/Angle_Constants.h"
#include "core/Lcg_Random.h"
#include "core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quaternion_test {

namespace {

Quaternion Normalised(const Quaternion &q) {
  // Scale changes its own object, so it is given a copy. The length must not be zero.
  Quaternion n = q;
  return n.Scale(1.0f / std::sqrt(q.Length_Squared()));
}

// q and -q are the same rotation.
void Expect_Same_Rotation(const Quaternion &actual, const Quaternion &expected, const float tolerance) {
  // Brings the actual value to the expected one's side before comparing components.
  const float sign = actual.Dot(expected) < 0.0f ? -1.0f : 1.0f;
  EXPECT_NEAR(sign * actual.w, expected.w, tolerance);
  EXPECT_NEAR(sign * actual.x, expected.x, tolerance);
  EXPECT_NEAR(sign * actual.y, expected.y, tolerance);
  EXPECT_NEAR(sign * actual.z, expected.z, tolerance);
}

void Expect_Near(const Quaternion &actual, const Quaternion &expected, const float tolerance = 1e-6f) {
  EXPECT_NEAR(actual.w, expected.w, tolerance);
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Quaternion Round_Trip(const Quaternion &q) {
  Matrix3x4_template<float> m;
  Quaternion_To_Rotation(m, q);
  return Quaternion::From_Matrix(m);
}

}  // namespace

TEST(Quaternion, MatrixConversionsRoundTrip) {
  const float h = std::sqrt(0.5f);
  // With w = 0 the axis cannot be recovered by dividing by w, so the half turns about different
  // axes force the conversion to start from another component.
  const std::vector<Quaternion> cases = {
      {1.0f, 0.0f, 0.0f, 0.0f},  {h, h, 0.0f, 0.0f},        {h, 0.0f, -h, 0.0f},
      {0.5f, 0.5f, 0.5f, -0.5f}, {0.0f, 1.0f, 0.0f, 0.0f},  // half turns (w = 0) from here on
      {0.0f, 0.0f, 1.0f, 0.0f},  {0.0f, 0.0f, 0.0f, 1.0f},  {0.0f, 0.6f, 0.8f, 0.0f},
      {0.0f, 0.48f, 0.6f, 0.64f}, {0.0f, -h, 0.0f, h},
  };
  for (const Quaternion &q : cases) {
    Expect_Same_Rotation(Round_Trip(q), q, 1e-6f);
  }

  // Random rotations, and rotations just short of a half turn.
  Lcg_Random random(17);
  for (int i = 0; i < 2000; ++i) {
    // Odd rounds shrink w to at most 0.01 before normalising, which gives the rotations close to a
    // half turn.
    const float w = (i % 2 == 0 ? 1.0f : 0.01f) * (random.Next_Float() * 2.0f - 1.0f);
    const Quaternion q = Normalised(
        {w, random.Next_Float() * 2.0f - 1.0f, random.Next_Float() * 2.0f - 1.0f, random.Next_Float() - 0.5f});
    Expect_Same_Rotation(Round_Trip(q), q, 1e-4f);
  }
}

TEST(Quaternion, ToRotationAgreesWithTheAxisRotations) {
  Matrix3x4_template<float> z = Matrix3x4_template<float>::Identity;
  Matrix3x4_Set_Rotation_Z(z, HALF_PI);
  // A quarter turn about z has a half angle of 45 degrees, so w and z are both the root of one
  // half.
  Expect_Same_Rotation(Quaternion::From_Matrix(z), {std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f)}, 1e-6f);

  Matrix3x4_template<float> m = Matrix3x4_template<float>::Zero;
  // A marker in the move column: Quaternion_To_Rotation leaves it alone, while
  // Matrix3x4_From_Quaternion further down resets it to 0.
  m.m[0][3] = 3.0f;
  const Quaternion q = {0.5f, 0.5f, 0.5f, 0.5f};
  Quaternion_To_Rotation(m, q);
  EXPECT_EQ(m.m[0][3], 3.0f);
  Vec3<float> turned;
  Matrix3x4_Rotate_Vector(m, {1.0f, 0.0f, 0.0f}, turned);  // a third of a turn about (1, 1, 1)
  EXPECT_EQ(turned, (Vec3<float>{0.0f, 1.0f, 0.0f}));
  Matrix3x4_From_Quaternion(m, q);
  EXPECT_EQ(m.m[0][3], 0.0f);
}

TEST(Quaternion, SlerpEndsAndShorterArc) {
  const float h = std::sqrt(0.5f);
  const Quaternion identity = {1.0f, 0.0f, 0.0f, 0.0f};
  const Quaternion quarter = {h, 0.0f, h, 0.0f};
  const Quaternion farAway = {-0.6f, 0.0f, -0.8f, 0.0f};  // dot with identity < 0

  Expect_Near(Quaternion::Slerp(identity, quarter, 0.0f), identity);
  Expect_Near(Quaternion::Slerp(identity, quarter, 1.0f), quarter);
  // The dot product is -0.6, so the target is negated to take the shorter arc, and the end point
  // comes out as (0.6, 0, 0.8, 0).
  Expect_Near(Quaternion::Slerp(identity, farAway, 1.0f), {0.6f, 0.0f, 0.8f, 0.0f});

  // Halfway along a quarter turn is an eighth turn, and stays unit.
  const float c = std::cos(PI / 8.0f);
  const float s = std::sin(PI / 8.0f);
  // Halfway is a turn of 45 degrees; a quaternion holds half the angle, hence PI / 8.
  const Quaternion eighth = Quaternion::Slerp(identity, quarter, 0.5f);
  Expect_Near(eighth, {c, 0.0f, s, 0.0f});

  Quaternion stored = {};
  EXPECT_EQ(&stored.Set_Slerp(identity, quarter, 0.25f), &stored);
  EXPECT_EQ(stored, Quaternion::Slerp(identity, quarter, 0.25f));
}

TEST(Quaternion, SlerpOfNearlyParallelRotationsBlendsAndNormalises) {
  const Quaternion q1 = {1.0f, 0.0f, 0.0f, 0.0f};
  const Quaternion q2 = Normalised({0.98f, 0.0f, 0.0f, 0.2f});  // dot 0.98: the blend route
  for (const float t : {0.0f, 0.3f, 1.0f, 1.5f}) {
    const Quaternion r = Quaternion::Slerp(q1, q2, t);
    EXPECT_NEAR(r.Length_Squared(), 1.0f, 1e-6f) << t;
    // atan2(z, w) gives half the turn about z. Blending does not advance at a perfectly even rate,
    // hence the wider tolerance.
    EXPECT_NEAR(std::atan2(r.z, r.w), t * std::atan2(q2.z, q2.w), 2e-3f) << t;  // t is not clamped
  }
  Expect_Near(Quaternion::Slerp(q1, q2, 1.0f), q2);

  // q and -q are the same rotation: the shorter arc has no length.
  const Quaternion q = Normalised({0.3f, -0.2f, 0.9f, 0.1f});
  Quaternion minusQ = q;
  minusQ.Scale(-1.0f);
  for (const float t : {0.0f, 0.5f, 1.0f}) {
    // The negated target becomes q itself, so each t yields q, with the first argument's sign.
    Expect_Near(Quaternion::Slerp(q, minusQ, t), q);
  }
}

}  // namespace quaternion_test
