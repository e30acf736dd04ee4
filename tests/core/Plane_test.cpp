/*
 * Checks plane construction, transformation and intersection on cases small enough to work out by
 * hand. A plane is a normal and a distance d, with normal · p = d for the points p on it, and most
 * tests come back to that equation. Values that come out exactly are compared exactly; those that
 * pass through rotations or tilted normals get a small tolerance. The transform tests share one
 * rotation with a move, and check planes by following points through the same matrix.
 */
#include "core/Plane.h"

#include "core/Point_To_Local.h"
#include "core/Vec3_Arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plane_test {

namespace {

// Signed distance for a unit normal: zero on the plane, positive on the side the normal points to.
float Side(const Plane &plane, const Vec3<float> &p) { return plane.normal.Dot(p) - plane.d; }

// A turn about all three axes and a move, for carrying planes about.
Matrix3x4_template<float> Some_Transform() {
  Matrix3x4_template<float> a = Matrix3x4_template<float>::Identity;
  Matrix3x4_template<float> b = Matrix3x4_template<float>::Identity;
  Matrix3x4_Set_Rotation_From_Angles(a, 0.4f, -1.1f);
  Matrix3x4_Set_Rotation_Z(b, 0.7f);
  Matrix3x4_template<float> m;
  Matrix3x4_Multiply(m, a, b);
  // The fourth column holds the move. It is written after the multiply, which fills m and would
  // overwrite it.
  m.m[0][3] = 3.0f;
  m.m[1][3] = -2.0f;
  m.m[2][3] = 5.0f;
  return m;
}

}  // namespace

TEST(Plane, FromPointsHasAUnitNormal) {
  Plane plane;
  // The edges from the first point are (0, 0, 3) and (3, 0, 0). Their cross product is (0, 9, 0),
  // which scales to (0, 1, 0), and d is the points' shared height, 2.
  plane.Set_From_Points({0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 3.0f}, {3.0f, 2.0f, 0.0f});
  EXPECT_EQ(plane.normal, (Vec3<float>{0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(plane.d, 2.0f);
  // The other winding faces the other way.
  plane.Set_From_Points({0.0f, 2.0f, 0.0f}, {3.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 3.0f});
  EXPECT_EQ(plane.normal, (Vec3<float>{0.0f, -1.0f, 0.0f}));
  EXPECT_EQ(plane.d, -2.0f);
}

TEST(Plane, TransformCarriesThePlaneWithItsPoints) {
  const Matrix3x4_template<float> m = Some_Transform();
  Plane plane;
  const Vec3<float> a = {1.0f, 0.0f, 0.0f};
  const Vec3<float> b = {0.0f, 1.0f, 0.5f};
  const Vec3<float> c = {0.0f, -1.0f, 2.0f};
  plane.Set_From_Points(a, b, c);
  plane.Transform(m);
  for (const Vec3<float> &p : {a, b, c}) {
    Vec3<float> moved;
    Matrix3x4_Transform_Point(moved, m, p);
    EXPECT_NEAR(Side(plane, moved), 0.0f, 1e-5f);
  }
}

TEST(Plane, ToLocalForEveryKindOfNormal) {
  // Each normal takes a different way to a direction along the plane.
  const Vec3<float> normals[] = {{0.48f, 0.6f, 0.64f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {0.6f, -0.8f, 0.0f},
                                 {1.0f, 0.0f, 0.0f},   {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
  const Matrix3x4_template<float> m = Some_Transform();
  // The inversion works in place, so it is done on a copy.
  Matrix3x4_template<float> inverted = m;
  ASSERT_TRUE(Matrix3x4_Invert_Rotation(inverted));
  for (const Vec3<float> &n : normals) {
    const Plane world = {n, 1.5f};
    Plane local = world;
    Plane_To_Local(local, inverted);
    // A point on the plane and one in front of it, seen from local space.
    const Vec3<float> on = n.Scaled(1.5f);
    // The normals have length 1, so n scaled by 1.5 lies on the plane and n scaled by 2.5 lies 1
    // in front. A rotation and a move keep distances, so local space must give 0 and 1 too.
    const Vec3<float> front = n.Scaled(2.5f);
    EXPECT_NEAR(Side(local, Point_To_Local(inverted, on)), 0.0f, 1e-5f) << n.x << " " << n.y << " " << n.z;
    EXPECT_NEAR(Side(local, Point_To_Local(inverted, front)), 1.0f, 1e-5f) << n.x << " " << n.y << " " << n.z;
  }
}

TEST(Plane, HeightAt) {
  // The arguments are a point on the plane, its normal, then x and z. The normal need not have
  // unit length: below, (1, 1, 0) at x = 2 gives -2 + 1 = -1.
  EXPECT_EQ(Plane_Height_At({0.0f, 3.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 7.0f, -4.0f), 3.0f);
  // A slope rising towards -x: y = -x + 1.
  EXPECT_FLOAT_EQ(Plane_Height_At({0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 2.0f, 5.0f), -1.0f);
}

TEST(Plane, IntersectRay) {
  const Plane ground = {{0.0f, 1.0f, 0.0f}, 2.0f};
  float t = 0.0f;
  // t counts lengths of the direction as given, without normalising it: a climb of 2 at 0.5 per
  // step takes 4.
  ASSERT_TRUE(Plane_Intersect_Ray(ground, t, {0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}));
  EXPECT_EQ(t, 4.0f);
  // Behind the origin is reported too.
  ASSERT_TRUE(Plane_Intersect_Ray(ground, t, {0.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f}));
  EXPECT_EQ(t, -2.0f);
  // A marker value, to show that a ray parallel to the plane leaves t alone.
  t = 42.0f;
  EXPECT_FALSE(Plane_Intersect_Ray(ground, t, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}));
  EXPECT_EQ(t, 42.0f);
}

TEST(Plane, IntersectTwoPlanes) {
  const Plane y0 = {{0.0f, 1.0f, 0.0f}, 0.0f};
  const Plane x0 = {{1.0f, 0.0f, 0.0f}, 0.0f};
  Ray line;
  ASSERT_TRUE(Intersect_Two_Planes(y0, x0, line));
  // The direction is the first normal crossed with the second, so swapping the planes would
  // reverse it.
  EXPECT_EQ(line.direction, (Vec3<float>{0.0f, 0.0f, -1.0f}));
  EXPECT_EQ(line.origin.x, 0.0f);
  EXPECT_EQ(line.origin.y, 0.0f);

  const Plane y1 = {{0.0f, 1.0f, 0.0f}, 1.0f};
  const Plane x2 = {{1.0f, 0.0f, 0.0f}, 2.0f};
  ASSERT_TRUE(Intersect_Two_Planes(y1, x2, line));
  // Every point (2, 1, z) lies on both planes; the origin is expected at z = 0.
  EXPECT_EQ(line.origin, (Vec3<float>{2.0f, 1.0f, 0.0f}));

  // Normals that are not at right angles: with y = 1, 0.6x + 0.8 = 1 puts the line at x = 1/3.
  const Plane tilted = {Vec3<float>{0.6f, 0.8f, 0.0f}, 1.0f};
  ASSERT_TRUE(Intersect_Two_Planes(tilted, y1, line));
  EXPECT_NEAR(Side(tilted, line.origin), 0.0f, 1e-6f);
  EXPECT_NEAR(Side(y1, line.origin), 0.0f, 1e-6f);

  EXPECT_FALSE(Intersect_Two_Planes(y0, y1, line));
  // Opposite normals are parallel as well, so there is no line here either.
  EXPECT_FALSE(Intersect_Two_Planes(y0, {{0.0f, -1.0f, 0.0f}, 3.0f}, line));
}

TEST(Plane, IntersectThreePlanes) {
  const Plane x1 = {{1.0f, 0.0f, 0.0f}, 1.0f};
  const Plane y2 = {{0.0f, 1.0f, 0.0f}, 2.0f};
  const Plane z3 = {{0.0f, 0.0f, 1.0f}, 3.0f};
  Vec3<float> point;
  ASSERT_TRUE(Intersect_Three_Planes(x1, y2, z3, point));
  EXPECT_EQ(point, (Vec3<float>{1.0f, 2.0f, 3.0f}));
  // The third plane runs along the line of the first two.
  EXPECT_FALSE(Intersect_Three_Planes(x1, y2, {{1.0f, 1.0f, 0.0f}, 0.0f}, point));
  EXPECT_FALSE(Intersect_Three_Planes(x1, x1, z3, point));
}

TEST(Plane, BoxAllBehind) {
  const Plane ground = {{0.0f, 1.0f, 0.0f}, 0.0f};
  struct Case {
    const char *what;
    // A minimum corner followed by a size, not two corners: the first case spans y from -3 to -2.
    Box box;
    bool behind;
  };
  const Case cases[] = {
      {"wholly below", {{-1.0f, -3.0f, -1.0f}, {2.0f, 1.0f, 2.0f}}, true},
      {"top face on the plane", {{-1.0f, -1.0f, -1.0f}, {2.0f, 1.0f, 2.0f}}, false},
      {"straddling", {{-1.0f, -1.0f, -1.0f}, {2.0f, 2.0f, 2.0f}}, false},
      {"wholly above", {{-1.0f, 1.0f, -1.0f}, {2.0f, 1.0f, 2.0f}}, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Plane_Box_All_Behind(ground, c.box), c.behind) << c.what;
  }
  // One corner of a box peeking through a slanted plane is enough.
  const Plane slant = {{0.0f, 0.70710677f, 0.70710677f}, 0.0f};
  // The corner furthest along the normal decides. Here it has y = -1 and z = 1.1, a sum of 0.1 and
  // so in front; with depth 2.9 the sum is -0.1 and the box is behind.
  EXPECT_FALSE(Plane_Box_All_Behind(slant, {{-1.0f, -2.0f, -2.0f}, {1.0f, 1.0f, 3.1f}}));
  EXPECT_TRUE(Plane_Box_All_Behind(slant, {{-1.0f, -2.0f, -2.0f}, {1.0f, 1.0f, 2.9f}}));
}

}  // namespace plane_test
