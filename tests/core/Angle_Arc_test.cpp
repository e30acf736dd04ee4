/*
 * Checks arcs given by a centre, a radius, two angles in radians and a direction flag. The sweep
 * is the signed turn from start to end, positive when anticlockwise; length and points along the
 * arc are checked against it.
 */
#include "core/Angle_Arc.h"

#include "core/Angle_Constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace angle_arc_test {

namespace {

Angle_Arc Arc(const float start, const float end, const bool clockwise, const float radius = 1.0f) {
  return {0.0f, 0.0f, radius, start, end, static_cast<uInt8>(clockwise ? 1 : 0)};
}

}  // namespace

TEST(Angle_Arc, ReduceAngle) {
  struct Case {
    float a;
    float reduced;
  };
  // -7 needs two turns added, since one leaves it at about -0.72.
  const Case cases[] = {
      {0.0f, 0.0f},
      {1.0f, 1.0f},
      {-HALF_PI, THREE_HALF_PI},
      {7.0f, 7.0f - TWO_PI},
      {-7.0f, 2 * TWO_PI - 7.0f},
      {5 * HALF_PI, HALF_PI},
  };
  for (const Case &c : cases) {
    EXPECT_NEAR(Reduce_Angle(c.a), c.reduced, 2e-6f) << c.a;
  }
}

TEST(Angle_Arc, Sweep) {
  struct Case {
    const char *what;
    Angle_Arc arc;
    float sweep;
  };
  // Equal angles mean no turn, not a full one. In the last case 5pi/2 reduces to pi/2 and -pi/2 to
  // 3pi/2, which leaves a sweep of pi.
  const Case cases[] = {
      {"anticlockwise through 0", Arc(THREE_HALF_PI, HALF_PI, false), PI},
      {"clockwise quarter", Arc(HALF_PI, 0.0f, true), -HALF_PI},
      {"anticlockwise, start equals end", Arc(1.0f, 1.0f, false), 0.0f},
      {"clockwise, start equals end", Arc(1.0f, 1.0f, true), 0.0f},
      {"clockwise the long way", Arc(0.0f, HALF_PI, true), -THREE_HALF_PI},
      {"angles beyond a full turn", Arc(5 * HALF_PI, -HALF_PI, false), PI},
  };
  for (const Case &c : cases) {
    EXPECT_NEAR(c.arc.Get_Sweep(), c.sweep, 2e-6f) << c.what;
  }
}

TEST(Angle_Arc, LengthAndPoints) {
  // The sweep is -pi/2, yet the length is positive: 2 * pi/2 = pi.
  EXPECT_NEAR(Arc(HALF_PI, 0.0f, true, 2.0f).Get_Length(), PI, 2e-6f);

  const Angle_Arc arc = {1.0f, 2.0f, 2.0f, 0.0f, HALF_PI, 0};
  Vec2<float> p;
  arc.Point_At(1.0f, p);
  EXPECT_NEAR(p.x, 1.0f, 1e-6f);
  EXPECT_NEAR(p.y, 4.0f, 1e-6f);
  arc.Point_At(0.5f, p);
  EXPECT_NEAR(p.x, 1.0f + std::sqrt(2.0f), 1e-6f);
  EXPECT_NEAR(p.y, 2.0f + std::sqrt(2.0f), 1e-6f);

  // Clockwise from a little above 0 to below it: the angles stay in [0, 2pi).
  const Angle_Arc down = Arc(0.1f, TWO_PI - 0.1f, true);
  // The sweep is -0.2, so halfway is 0.1 - 0.1 = 0, and the end, -0.1, is reported as 2pi - 0.1.
  EXPECT_NEAR(down.Angle_At(0.5f), 0.0f, 1e-6f);
  EXPECT_NEAR(down.Angle_At(1.0f), TWO_PI - 0.1f, 2e-6f);
}

}  // namespace angle_arc_test
