/*
 * Checks boxes stored as a corner and a size: building them from points, testing points and
 * segments against them, and moving them into a matrix's space. The point and segment tests share
 * a unit box at the origin, so expected values follow directly from the coordinates. A segment is
 * a start and a full displacement, with t running from 0 to 1 along it.
 */
#include "core/Box.h"

#include <gtest/gtest.h>

#include <cmath>

namespace box_test {

namespace {

const Box UNIT = {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};

}  // namespace

TEST(Box, FromPoints) {
  const Vec3<float> one[] = {{1.0f, 2.0f, 3.0f}};
  Box box;
  Box_From_Points(box, one, 1);
  EXPECT_EQ(box.corner, one[0]);
  EXPECT_EQ(box.size, Vec3<float>::Zero);

  // The corner takes the smallest value on each axis and the size the spread: y runs from -2 to 0,
  // giving corner -2 and size 2.
  const Vec3<float> two[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 3.0f}};
  Box_From_Points(box, two, 2);
  EXPECT_EQ(box.corner, (Vec3<float>{0.0f, -2.0f, 0.0f}));
  EXPECT_EQ(box.size, (Vec3<float>{1.0f, 2.0f, 3.0f}));

  // The box still holds the previous result here, so this shows that no points reset it to zero.
  Box_From_Points(box, nullptr, 0);
  EXPECT_EQ(box.corner, Vec3<float>::Zero);
  EXPECT_EQ(box.size, Vec3<float>::Zero);
}

TEST(Box, ContainsPointOnFacesAndCornersOnly) {
  struct Case {
    Vec3<float> p;
    bool inside;
  };
  const Case cases[] = {
      {{0.5f, 0.5f, 0.5f}, true},    {{0.0f, 0.0f, 0.0f}, true},     {{1.0f, 1.0f, 1.0f}, true},
      {{1.0f, 0.5f, 0.0f}, true},    {{-0.001f, 0.5f, 0.5f}, false}, {{0.5f, 1.001f, 0.5f}, false},
      {{0.5f, 0.5f, 1.001f}, false}, {{1.001f, 1.0f, 1.0f}, false},
  };
  // Unlike the segment test, this one has no tolerance: 0.001 outside is already outside.
  for (const Case &c : cases) {
    EXPECT_EQ(Box_Contains_Point(UNIT, c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
  }
  // A flat box contains nothing, not even its own corner.
  const Box flat = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
  EXPECT_FALSE(Box_Contains_Point(flat, {0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(Box_Contains_Point(flat, {0.5f, 0.0f, 0.5f}));
}

TEST(Box, SegmentHitsTheNearestFaceWithinTheTolerance) {
  struct Case {
    const char *what;
    Ray segment;
    bool hit;
    float t;
  };
  const Case cases[] = {
      {"grazes 0.05 outside an edge", {{-1.0f, 0.5f, 1.05f}, {2.0f, 0.0f, 0.0f}}, true, 0.5f},
      {"passes 0.2 outside an edge", {{-1.0f, 0.5f, 1.2f}, {2.0f, 0.0f, 0.0f}}, false, 1.0f},
      {"starts inside, leaves through +x", {{0.5f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}}, true, 0.5f},
      {"crosses the box: the entry face", {{-1.0f, 0.5f, 0.5f}, {4.0f, 0.0f, 0.0f}}, true, 0.25f},
      {"diagonal through a corner region", {{-1.0f, -1.0f, 0.5f}, {4.0f, 4.0f, 0.0f}}, true, 0.25f},
      {"stops short", {{-1.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.0f}}, false, 1.0f},
      {"points away", {{-1.0f, 0.5f, 0.5f}, {-2.0f, 0.0f, 0.0f}}, false, 1.0f},
      {"enters from above", {{0.5f, 3.0f, 0.5f}, {0.0f, -4.0f, 0.0f}}, true, 0.5f},
  };
  for (const Case &c : cases) {
    // A start value no case expects shows that t is written on a miss too, as 1. For a hit, x = -1
    // + 4t reaches the face x = 0 at t = 0.25.
    float t = -7.0f;
    EXPECT_EQ(Box_Intersect_Segment(UNIT, c.segment, t), c.hit) << c.what;
    EXPECT_FLOAT_EQ(t, c.t) << c.what;
  }
}

TEST(Box, ToMatrixSpace) {
  // A quarter turn about y placed at x = 10.
  Matrix3x4_template<float> matrix = Matrix3x4_template<float>::Identity;
  Matrix3x4_Set_Rotation_Y(matrix, 1.5707964f);
  matrix.m[0][3] = 10.0f;
  Box box = {{10.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
  // The corner lies at the matrix's own position and so maps to the origin; the size is a
  // direction, which the offset of 10 leaves alone.
  ASSERT_TRUE(Box_To_Matrix_Space(box, matrix));
  EXPECT_NEAR(box.corner.x, 0.0f, 1e-6f);
  EXPECT_NEAR(box.corner.z, 0.0f, 1e-6f);
  // The size turns with the box and may come out negative.
  EXPECT_NEAR(box.size.x, 1.0f, 1e-6f);
  EXPECT_NEAR(box.size.y, 1.0f, 1e-6f);
  EXPECT_NEAR(box.size.z, -1.0f, 1e-6f);

  Matrix3x4_template<float> singular = Matrix3x4_template<float>::Identity;
  // A row of zeros leaves the matrix without an inverse, so the call must fail and keep the box as
  // it was.
  singular.m[1][0] = singular.m[1][1] = singular.m[1][2] = 0.0f;
  const Box before = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}};
  Box unchanged = before;
  EXPECT_FALSE(Box_To_Matrix_Space(unchanged, singular));
  EXPECT_EQ(unchanged.corner, before.corner);
  EXPECT_EQ(unchanged.size, before.size);
}

}  // namespace box_test
