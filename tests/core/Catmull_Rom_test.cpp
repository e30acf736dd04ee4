#include "core/Catmull_Rom.h"

#include <gtest/gtest.h>

namespace catmull_rom_test {

TEST(Catmull_Rom, RunsFromP1ToP2WithTheCentralSlope) {
  const Catmull_Rom_Segment segments[] = {{0, 1, 2, 3}, {5, -1, 4, 0}, {2, 2, 2, 2}, {-3, 7, 1, 10}};
  for (const Catmull_Rom_Segment &s : segments) {
    EXPECT_EQ(Catmull_Rom(s, 0.0f), s.p1);
    EXPECT_NEAR(Catmull_Rom(s, 1.0f), s.p2, 1e-5f);
    // Slopes by central differences around each end.
    const float h = 1.0f / 256.0f;
    EXPECT_NEAR((Catmull_Rom(s, h) - Catmull_Rom(s, -h)) / (2.0f * h), (s.p2 - s.p0) / 2.0f, 0.01f);
    // The slope at the far end is the next point's central slope.
    EXPECT_NEAR((Catmull_Rom(s, 1.0f + h) - Catmull_Rom(s, 1.0f - h)) / (2.0f * h), (s.p3 - s.p1) / 2.0f, 0.01f);
  }
  // Evenly spaced points give a straight line.
  EXPECT_FLOAT_EQ(Catmull_Rom({0, 1, 2, 3}, 0.25f), 1.25f);
}

}  // namespace catmull_rom_test
