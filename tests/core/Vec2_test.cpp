/*
 * Pins down the conventions of Vec2<float>: which way angles run and which end of the range they
 * include, how the zero vector behaves, and which way rotation and the perpendicular turn. The
 * tests share no state, and expected values are worked by hand.
 */
#include "core/Angle_Constants.h"
#include "core/Vec2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vec2_test {

TEST(Vec2, AngleRunsAnticlockwiseFromXInZeroExclusiveToTwoPiInclusive) {
  struct Case {
    Vec2<float> v;
    float angle;
  };
  // The zero vector has no direction, yet it must give the same 3pi/2 as -y.
  const Case cases[] = {
      {{1.0f, 0.0f}, TWO_PI},  // +x is the top of the range, not 0
      {{-1.0f, 0.0f}, PI},
      {{0.0f, 0.0f}, THREE_HALF_PI},
      {{0.0f, 2.0f}, HALF_PI},
      {{0.0f, -2.0f}, THREE_HALF_PI},
      {{1.0f, 1.0f}, PI / 4.0f},
      {{-1.0f, 1.0f}, 3.0f * PI / 4.0f},
      {{-1.0f, -1.0f}, 5.0f * PI / 4.0f},
      {{1.0f, -1.0f}, 7.0f * PI / 4.0f},
  };
  for (const Case &c : cases) {
    EXPECT_FLOAT_EQ(c.v.Angle(), c.angle) << c.v.x << ", " << c.v.y;
  }
}

TEST(Vec2, LengthAndNormalisingLeaveTheZeroVectorExactlyZero) {
  EXPECT_EQ(Vec2<float>::Zero.Length(), 0.0f);
  EXPECT_EQ(Vec2<float>::Zero.Normalised(), Vec2<float>::Zero);
  EXPECT_FLOAT_EQ((Vec2<float>{3.0f, -4.0f}.Length()), 5.0f);

  Vec2<float> v = {3.0f, -4.0f};
  v.Normalise();
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, -0.8f);
}

TEST(Vec2, RotateGoesAnticlockwiseAndPerpendicularClockwise) {
  Vec2<float> v = {1.0f, 0.0f};
  v.Rotate(HALF_PI);
  // The cosine of a float HALF_PI is not exactly 0, so a relative comparison with 0 would fail
  // here.
  EXPECT_NEAR(v.x, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(v.y, 1.0f);
  v.Rotate(PI / 4.0f);
  EXPECT_FLOAT_EQ(v.Angle(), 3.0f * PI / 4.0f);

  EXPECT_EQ((Vec2<float>{1.0f, 0.0f}.Perpendicular()), (Vec2<float>{0.0f, -1.0f}));
  EXPECT_EQ((Vec2<float>{2.0f, 3.0f}.Perpendicular()), (Vec2<float>{3.0f, -2.0f}));
}

}  // namespace vec2_test
