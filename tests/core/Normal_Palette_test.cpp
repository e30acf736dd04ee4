/*
 * Checks the table that turns a byte code into a unit direction. A few entries, including both
 * ends, are pinned exactly; the whole set is checked for length, balance around the origin and
 * spacing.
 */
#include "core/Angle_Constants.h"
#include "core/Normal_Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace normal_palette_test {

TEST(Normal_Palette, KnownCodes) {
  struct Case {
    uInt8 code;
    Vec3<float> normal;
  };
  const Case cases[] = {
      {0, {0.808092f, 0.444655f, -0.386355f}},   {1, {-0.456426f, -0.729133f, 0.509942f}},
      {2, {-0.600703f, -0.527135f, -0.601069f}}, {117, {0.630469f, 0.622958f, 0.463069f}},
      {254, {-0.676042f, -0.687868f, -0.264207f}}, {255, {0.111249f, -0.080442f, 0.990532f}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Normal_Palette[c.code], c.normal) << int{c.code};
  }
}

TEST(Normal_Palette, UnitDirectionsSpreadOverTheWholeSphere) {
  int above = 0;
  Vec3<float> sum = Vec3<float>::Zero;
  // Holds the smallest 1 - cos(angle) over all pairs, which is 0 for equal directions and grows
  // with the angle between them.
  float closest = 1.0f;
  for (int a = 0; a < 256; ++a) {
    const Vec3<float> &n = Normal_Palette[a];
    EXPECT_NEAR(n.Length(), 1.0f, 1e-6f) << a;
    above += n.y > 0.0f ? 1 : 0;
    sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
    // Starting at a + 1 visits each pair once and never compares a code with itself.
    for (int b = a + 1; b < 256; ++b) {
      closest = std::min(closest, 1.0f - n.Dot(Normal_Palette[b]));
    }
  }
  EXPECT_EQ(above, 129);
  // A mean near zero on each axis shows that the directions do not lean to one side.
  EXPECT_LT(std::abs(sum.x / 256.0f), 0.007f);
  EXPECT_LT(std::abs(sum.y / 256.0f), 0.007f);
  EXPECT_LT(std::abs(sum.z / 256.0f), 0.007f);
  // No two codes closer than 10 degrees: every code is worth its byte.
  EXPECT_GT(closest, 1.0f - std::cos(PI / 18.0f));
}

}  // namespace normal_palette_test
