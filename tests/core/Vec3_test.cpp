/*
 * Checks Vec3<float> against hand-worked values: lengths, signed angles, conversion between
 * directions and angles, and turning one direction towards another. Many rows sit where the
 * arithmetic would otherwise divide by zero, take the arc cosine of a number above 1, or find no
 * direction to measure. Angles that go through Vec2::Angle come out as 2pi rather than 0 on the
 * positive axis, and the tables hold that convention fixed. The tests are independent of one
 * another.
 */
#include "core/Angle_Constants.h"
#include "core/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vec3_test {

namespace {

// Unsigned angle, worked out apart from the Vec3 angle methods so that it can check Turn_Towards.
// Rounding can lift the cosine just above 1, where acos gives NaN, hence the fmin.
float Angle_Of(const Vec3<float> &a, const Vec3<float> &b) {
  return std::acos(std::fmin(1.0f, a.Dot(b) / (a.Length() * b.Length())));
}

}  // namespace

TEST(Vec3, LengthAndNormalising) {
  EXPECT_EQ(Vec3<float>::Zero.Length(), 0.0f);
  EXPECT_EQ((Vec3<float>{3.0f, 4.0f, 0.0f}.Length()), 5.0f);

  Vec3<float> zero = Vec3<float>::Zero;
  zero.Normalise();
  EXPECT_EQ(zero, Vec3<float>::Zero);  // not NaNs

  Vec3<float> v = {0.0f, 3.0f, -4.0f};
  v.Normalise();
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_FLOAT_EQ(v.y, 0.6f);
  EXPECT_FLOAT_EQ(v.z, -0.8f);
  EXPECT_EQ((Vec3<float>{2.0f, 4.0f, -8.0f}.Divided(4.0f)), (Vec3<float>{0.5f, 1.0f, -2.0f}));
  EXPECT_EQ((Vec3<float>{1.0f, -2.0f, 0.5f}.Scaled(2.0f)), (Vec3<float>{2.0f, -4.0f, 1.0f}));
  EXPECT_EQ(Vec3<float>::Negated_From({1.0f, -2.0f, 0.0f}), (Vec3<float>{-1.0f, 2.0f, 0.0f}));
}

TEST(Vec3, SignedAngleIsPositiveFromXTowardsZ) {
  struct Case {
    Vec3<float> a;
    Vec3<float> b;
    float angle;
  };
  const Case cases[] = {
      {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, HALF_PI},
      {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, -HALF_PI},
      {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},
      {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, PI},
      {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, HALF_PI},  // no turn about y: positive
  };
  for (const Case &c : cases) {
    EXPECT_FLOAT_EQ(c.a.Signed_Angle_To(c.b), c.angle);
  }
  // Angle_Between normalises its copies first.
  EXPECT_FLOAT_EQ((Vec3<float>{5.0f, 0.0f, 0.0f}.Angle_Between({0.0f, 0.0f, 0.25f})), HALF_PI);
  // From +z to the diagonal between x and z is 45 degrees against the positive sense, so the sign
  // is negative.
  EXPECT_FLOAT_EQ((Vec3<float>{0.0f, 0.0f, 2.0f}.Angle_Between({3.0f, 0.0f, 3.0f})), -PI / 4.0f);
}

TEST(Vec3, AnglesOfRoundedUnitVectorsWithThemselvesAreZeroNotNaN) {
  // Normalised, these have a dot product with themselves just above 1.
  for (const Vec3<float> raw : {Vec3<float>{0.3f, 0.5f, 0.7f}, Vec3<float>{2.0f, 3.0f, 6.0f}}) {
    const Vec3<float> v = raw.Normalised();
    // Proves that the input still provokes the rounding. With a dot product of 1 or less the
    // checks below would pass without testing anything.
    ASSERT_GT(v.Dot(v), 1.0f);
    EXPECT_EQ(v.Signed_Angle_To(v), 0.0f);
    EXPECT_EQ(raw.Angle_Between(raw), 0.0f);
    Vec3<float> turned = v;
    turned.Turn_Towards(v, 0.1f);
    EXPECT_EQ(turned, v);
  }
}

TEST(Vec3, HeadingAndPitchOfDirections) {
  struct Case {
    Vec3<float> v;
    float pitch;
    float heading;
  };
  const Case cases[] = {
      {{0.0f, 1.0f, 0.0f}, HALF_PI, 0.0f},
      {{0.0f, -1.0f, 0.0f}, THREE_HALF_PI, 0.0f},
      {{0.0f, 0.0f, 1.0f}, TWO_PI, TWO_PI},  // Vec2::Angle of +x is 2pi
      {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
      {{-1.0f, 0.0f, 0.0f}, 0.0f, HALF_PI},  // z and y both 0: pitch 0
      {{1.0f, 0.0f, 0.0f}, 0.0f, THREE_HALF_PI},
      {{0.0f, 1.0f, 1.0f}, PI / 4.0f, TWO_PI},
  };
  for (const Case &c : cases) {
    // No expected angle is negative, so an output left unwritten shows up as -1.
    float pitch = -1.0f;
    float heading = -1.0f;
    c.v.Get_Heading_And_Pitch(pitch, heading);
    EXPECT_FLOAT_EQ(pitch, c.pitch) << c.v.x << ", " << c.v.y << ", " << c.v.z;
    EXPECT_FLOAT_EQ(heading, c.heading) << c.v.x << ", " << c.v.y << ", " << c.v.z;
  }
}

TEST(Vec3, XAndZAngles) {
  struct Case {
    Vec3<float> v;
    float first;
    float second;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
      {{0.0f, 0.0f, 1.0f}, TWO_PI, TWO_PI},
      {{0.0f, 1.0f, 0.0f}, HALF_PI, 0.0f},
      {{1.0f, 0.0f, 0.0f}, 0.0f, THREE_HALF_PI},
      {{0.0f, 1.0f, 1.0f}, PI / 4.0f, TWO_PI},
  };
  for (const Case &c : cases) {
    float first = -1.0f;
    float second = -1.0f;
    c.v.Get_X_And_Z_Angles(first, second);
    EXPECT_FLOAT_EQ(first, c.first) << c.v.x << ", " << c.v.y << ", " << c.v.z;
    EXPECT_FLOAT_EQ(second, c.second) << c.v.x << ", " << c.v.y << ", " << c.v.z;
  }
}

TEST(Vec3, SetFromAnglesGivesUnitDirections) {
  Vec3<float> v = Vec3<float>::Zero;
  v.Set_From_Angles(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(v, (Vec3<float>{0.0f, 0.0f, 1.0f}));
  // The second angle is the heading: pi/2 points along -x, matching the table for
  // Get_Heading_And_Pitch.
  v.Set_From_Angles(0.0f, HALF_PI, 0.0f);
  EXPECT_NEAR(v.x, -1.0f, 1e-6f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
  v.Set_From_Angles(HALF_PI, 0.0f, 0.0f);
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);
  // Arbitrary angles, one of them negative; here just the unit length is checked.
  v.Set_From_Angles(0.3f, -1.1f, 2.0f);
  EXPECT_NEAR(v.Length(), 1.0f, 1e-6f);
}

TEST(Vec3, TurnTowardsKeepsADirectionWithinTheCone) {
  const Vec3<float> x = {1.0f, 0.0f, 0.0f};
  const Vec3<float> z = {0.0f, 0.0f, 1.0f};
  const float thirty = PI / 6.0f;

  Vec3<float> a = x;
  // The second argument is the angle that may remain, not the angle to turn by: 90 - 30 = 60
  // degrees of turn.
  a.Turn_Towards(z, thirty);  // 90 degrees apart: turned by 60
  EXPECT_NEAR(Angle_Of(a, x), PI / 3.0f, 1e-5f);
  EXPECT_NEAR(Angle_Of(a, z), thirty, 1e-5f);
  EXPECT_NEAR(a.y, 0.0f, 1e-6f);
  EXPECT_NEAR(a.Length(), 1.0f, 1e-6f);

  // 20 degrees from z is already inside the 30 degree cone, so the vector must come back bit for
  // bit, not recomputed.
  const Vec3<float> twentyApart = {std::sin(PI / 9.0f), 0.0f, std::cos(PI / 9.0f)};
  Vec3<float> b = twentyApart;
  b.Turn_Towards(z, thirty);
  EXPECT_EQ(b, twentyApart);
}

TEST(Vec3, YAngleDifferenceMeasuresClimb) {
  const Vec3<float> up = {0.0f, 1.0f, 0.0f};
  const Vec3<float> down = {0.0f, -1.0f, 0.0f};
  const Vec3<float> level = {1.0f, 0.0f, 0.0f};
  // The result is the elevation of the first vector minus that of the second: 90 - 0 here, and -90
  // - 90 = -180 degrees for down against up.
  EXPECT_FLOAT_EQ(Vec3_Y_Angle_Difference(up, level), HALF_PI);
  EXPECT_FLOAT_EQ(Vec3_Y_Angle_Difference(level, down), HALF_PI);
  EXPECT_FLOAT_EQ(Vec3_Y_Angle_Difference(down, up), -PI);
  EXPECT_EQ(Vec3_Y_Angle_Difference(level, {0.0f, 0.0f, 1.0f}), 0.0f);
}

}  // namespace vec3_test
