/*
 * Checks the tests for an angle lying near 0, a quarter, a half or three quarters of a turn, and
 * the comparison of two angles built on that idea. Angles are plain radians and are not wrapped
 * first.
 */
#include "terrain/Cardinal_Angles.h"

#include "core/Angle_Constants.h"

#include <gtest/gtest.h>

namespace cardinal_angles_test {

TEST(Cardinal_Angles, NearnessIsStrictWithinHalfARadianAndUnwrapped) {
  EXPECT_TRUE(Angle_Near_Zero(0.0f));
  EXPECT_TRUE(Angle_Near_Zero(-0.49f));
  // The bound itself is outside: 0.49 is near, 0.5 is not.
  EXPECT_FALSE(Angle_Near_Zero(0.5f));
  EXPECT_TRUE(Angle_Near_Half_Pi(HALF_PI + 0.49f));
  EXPECT_TRUE(Angle_Near_Pi(PI));
  EXPECT_FALSE(Angle_Near_Three_Half_Pi(THREE_HALF_PI - 0.5f));
  // Not wrapped: a full turn is near none of the four.
  EXPECT_FALSE(Angle_Near_Zero(2.0f * PI));
  EXPECT_FALSE(Angle_Near_Three_Half_Pi(2.0f * PI));
}

// Equal angles can still fail: 0.75 is 0.75 from 0 and about 0.82 from HALF_PI, both beyond 0.5.
TEST(Cardinal_Angles, SameCardinalNeedsBothNearOneDirection) {
  const struct {
    float a;
    float b;
    bool same;
  } cases[] = {
      {0.0f, 0.3f, true},
      {PI - 0.4f, PI + 0.4f, true},
      {THREE_HALF_PI, THREE_HALF_PI + 0.2f, true},
      {0.0f, HALF_PI, false},
      {HALF_PI, PI, false},
      // Neither is near a direction, so they share none.
      {0.75f, 0.75f, false},
      {2.0f * PI, 2.0f * PI, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Angles_Same_Cardinal(c.a, c.b), c.same) << c.a << " " << c.b;
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(Angles_Same_Cardinal(c.b, c.a), c.same) << c.b << " " << c.a;
  }
}

}  // namespace cardinal_angles_test
