/*
 * Checks the six planes a view volume is built from and the sphere test that uses them. A plane
 * holds a normal pointing into the volume and a distance d, so normal · point - d is positive
 * inside. Test_Sphere returns 1 for wholly inside, -1 for crossing or touching a plane and 0 for
 * outside, and reports a distance through its second argument. Most cases start from one simple
 * view along +z, so expected values can be worked out by hand.
 */
#include "core/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace frustum_test {

namespace {

constexpr float QUARTER_TURN = 1.5707964f;

// Near is 1, far is 100 and the field of view is 90 degrees with aspect 1, so at depth z the view
// reaches z to each side.
Frustum Straight_Ahead() {
  Frustum frustum;
  frustum.Set_From_Fov(Matrix3x4_template<float>::Identity, 1.0f, 100.0f, 1.0f, QUARTER_TURN);
  return frustum;
}

void Expect_Plane(const Plane &plane, const Vec3<float> &normal, const float d) {
  EXPECT_NEAR(plane.normal.x, normal.x, 1e-6f);
  EXPECT_NEAR(plane.normal.y, normal.y, 1e-6f);
  EXPECT_NEAR(plane.normal.z, normal.z, 1e-6f);
  EXPECT_NEAR(plane.d, d, 1e-5f);
}

}  // namespace

TEST(Frustum, PlanesOfAStraightView) {
  const Frustum frustum = Straight_Ahead();
  // The side planes lean 45 degrees, so their unit normals have two equal parts of sqrt(1/2). They
  // pass through the camera at the origin, which makes their d zero.
  const float h = 0.70710677f;
  Expect_Plane(frustum.planes[Frustum::NEAR], {0, 0, 1}, 1.0f);
  Expect_Plane(frustum.planes[Frustum::FAR], {0, 0, -1}, -100.0f);
  Expect_Plane(frustum.planes[Frustum::LEFT], {h, 0, h}, 0.0f);
  Expect_Plane(frustum.planes[Frustum::RIGHT], {-h, 0, h}, 0.0f);
  Expect_Plane(frustum.planes[Frustum::TOP], {0, -h, h}, 0.0f);
  Expect_Plane(frustum.planes[Frustum::BOTTOM], {0, h, h}, 0.0f);
}

TEST(Frustum, PlanesFollowTheCamera) {
  // Turned to look along +x and moved up by 5.
  Matrix3x4_template<float> camera = Matrix3x4_template<float>::Identity;
  Matrix3x4_Set_Rotation_Y(camera, -QUARTER_TURN);
  camera.m[1][3] = 5.0f;
  Frustum frustum;
  frustum.Set_From_Fov(camera, 2.0f, 50.0f, 1.0f, QUARTER_TURN);
  Expect_Plane(frustum.planes[Frustum::NEAR], {1, 0, 0}, 2.0f);
  Expect_Plane(frustum.planes[Frustum::FAR], {-1, 0, 0}, -50.0f);
  float distance = 0.0f;
  // The view now runs along +x from 2 to 50 at height 5. The first centre is 20 ahead; the second
  // has x = 0, two units behind the near plane, which is more than its radius of 1.
  EXPECT_EQ(frustum.Test_Sphere({{20, 5, 0}, 1}, distance), 1);
  EXPECT_EQ(frustum.Test_Sphere({{0, 5, 20}, 1}, distance), 0);
}

TEST(Frustum, TestSphereAtTheEdges) {
  const Frustum frustum = Straight_Ahead();
  struct Case {
    const char *what;
    Sphere sphere;
    int result;
    float distance;
  };
  // The distance is measured from the near plane to the closest point of the sphere: a centre at z
  // = 3 with radius 1 gives (3 - 1) - 1 = 1. It is filled in for spheres that are outside too, as
  // in the left case: (10 - 1) - 1 = 8.
  const Case cases[] = {
      {"centre on the near plane", {{0, 0, 1}, 1}, -1, -1.0f},
      {"two units further in", {{0, 0, 3}, 1}, 1, 1.0f},
      {"touching the near plane from outside", {{0, 0, -1}, 2}, -1, -4.0f},
      {"a hair short of touching", {{0, 0, -1}, 1.99f}, 0, -3.99f},
      {"crossing the far plane", {{0, 0, 100.5f}, 1}, -1, 98.5f},
      {"beyond the far plane", {{0, 0, 102}, 1}, 0, 100.0f},
      {"left of the view", {{-20, 0, 10}, 1}, 0, 8.0f},
      {"crossing the top plane", {{0, 10, 10}, 1}, -1, 8.0f},
  };
  for (const Case &c : cases) {
    float distance = 0.0f;
    EXPECT_EQ(frustum.Test_Sphere(c.sphere, distance), c.result) << c.what;
    EXPECT_NEAR(distance, c.distance, 1e-5f) << c.what;
  }
}

TEST(Frustum, TranslatedVolumeGivesTheSameAnswers) {
  const Vec3<float> v = {3.0f, -7.0f, 11.0f};
  Frustum moved = Straight_Ahead();
  moved.Translate(v);
  const Frustum still = Straight_Ahead();
  const Sphere spheres[] = {{{0, 0, 5}, 1}, {{0, 0, 1}, 1}, {{-20, 0, 10}, 1}, {{0, 10, 10}, 1}};
  for (const Sphere &s : spheres) {
    // Volume and sphere move by the same vector, so result and distance must not change. For the
    // near plane this means d grows by normal · v, from 1 to 12.
    const Sphere shifted = {{s.centre.x + v.x, s.centre.y + v.y, s.centre.z + v.z}, s.radius};
    float before = 0.0f;
    float after = 0.0f;
    EXPECT_EQ(moved.Test_Sphere(shifted, after), still.Test_Sphere(s, before));
    EXPECT_NEAR(after, before, 1e-5f);
  }
}

TEST(Frustum, RegionNarrowsTheView) {
  // The right half of a 640 by 480 view: the left edge moves to the centre.
  Frustum frustum;
  frustum.Set_From_Fov_Region(Matrix3x4_template<float>::Identity, 1.0f, 100.0f, 1.0f, QUARTER_TURN, {640.0f, 480.0f},
                              320.0f, 0.0f, 0.0f, 0.0f);
  // Cutting 320 of the 640 pixels from the left brings the left edge to the view's axis, so the
  // plane becomes x >= 0. A sphere at x = -0.5 with radius 0.1 is then outside.
  Expect_Plane(frustum.planes[Frustum::LEFT], {1, 0, 0}, 0.0f);
  float distance = 0.0f;
  EXPECT_EQ(frustum.Test_Sphere({{-0.5f, 0, 5}, 0.1f}, distance), 0);
  EXPECT_EQ(frustum.Test_Sphere({{0.5f, 0, 5}, 0.1f}, distance), 1);

  Frustum copy;
  copy.Assign(frustum);
  for (int i = 0; i < Frustum::PLANE_COUNT; ++i) {
    EXPECT_EQ(copy.planes[i].normal, frustum.planes[i].normal);
    EXPECT_EQ(copy.planes[i].d, frustum.planes[i].d);
  }
}

TEST(Frustum, ASphereBeyondTheBottomOrRightPlaneIsOutsideOnlyPastTouching) {
  // Each centre lies beyond one plane and well inside the other five; the
  // radius is set from the plane's own distance, so that the sphere touches
  // the plane from outside exactly, or falls one float short of it.
  const Frustum frustum = Straight_Ahead();
  struct Case {
    const char *what;
    int plane;
    Vec3<float> centre;
  };
  const Case cases[] = {
      {"below the view", Frustum::BOTTOM, {0.0f, -12.0f, 10.0f}},
      {"right of the view", Frustum::RIGHT, {12.0f, 0.0f, 10.0f}},
  };
  for (const Case &c : cases) {
    const Plane &plane = frustum.planes[c.plane];
    // For the lower case this is about 1.414: the normal (0, h, h) with centre (0, -12, 10) gives
    // -2h. Taking it from the stored plane rather than a typed constant keeps the rounding the
    // same as in the tested volume.
    const float beyond = -(plane.normal.Dot(c.centre) - plane.d);
    ASSERT_GT(beyond, 1.0f) << c.what;
    float distance = 0.0f;
    EXPECT_EQ(frustum.Test_Sphere({c.centre, beyond}, distance), -1) << c.what << " touching";
    // nextafter towards zero gives the next smaller float, the least change that can turn touching
    // into outside.
    EXPECT_EQ(frustum.Test_Sphere({c.centre, std::nextafter(beyond, 0.0f)}, distance), 0) << c.what << " short";
  }
}

}  // namespace frustum_test
