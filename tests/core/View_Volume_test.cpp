/*
 * Checks a camera's view volume, held as eight corners and a set of side planes, against values
 * worked out by hand. Most tests build theirs with one helper that looks along +z from the origin,
 * so the expected numbers stay simple. From there they compare the geometry itself, sort spheres
 * and boxes against it, carry a moved volume back into its camera's space, and copy one volume
 * over another.
 */
#include "core/View_Volume.h"

#include <gtest/gtest.h>

#include <cmath>

namespace view_volume_test {

namespace {

// Left and right are edges given as shares of the view, not a corner and a size: {0.5, 0, 1, 1} is
// the right half.
const Rect WHOLE_VIEW = {0.0f, 0.0f, 1.0f, 1.0f};
// The full angle in radians: half of it is 45 degrees, whose tangent is 1, so the view reaches 1
// to each side at depth 1 and 10 at depth 10.
constexpr float QUARTER_TURN = 1.5707964f;

// Looking along +z from the origin, 90 degrees each way, depth 1 to 10.
View_Volume Straight_Ahead(const Rect &rect = WHOLE_VIEW) {
  View_Volume volume;
  volume.Set_From_Camera(Matrix3x4_template<float>::Identity, 1.0f, 10.0f, 1.0f, QUARTER_TURN, rect);
  return volume;
}

void Expect_Near(const Vec3<float> &a, const Vec3<float> &b, const float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(View_Volume, CornersAndPlanesOfTheWholeView) {
  const View_Volume volume = Straight_Ahead();
  // The near four come first, then the far four, each in the order top left, top right, bottom
  // left, bottom right.
  const Vec3<float> corners[8] = {{-1, 1, 1},    {1, 1, 1},    {-1, -1, 1},    {1, -1, 1},
                                  {-10, 10, 10}, {10, 10, 10}, {-10, -10, 10}, {10, -10, 10}};
  for (int i = 0; i < 8; ++i) {
    Expect_Near(volume.corners[i], corners[i], 1e-5f);
  }
  // One over the square root of two. The normals have unit length and point inwards: (0, 0, 5)
  // lies 5h, about 3.54, inside each side.
  const float h = 0.70710677f;
  Expect_Near(volume.planes[View_Volume::TOP].normal, {0, -h, h}, 1e-6f);
  Expect_Near(volume.planes[View_Volume::BOTTOM].normal, {0, h, h}, 1e-6f);
  Expect_Near(volume.planes[View_Volume::LEFT].normal, {h, 0, h}, 1e-6f);
  Expect_Near(volume.planes[View_Volume::RIGHT].normal, {-h, 0, h}, 1e-6f);
  for (const Plane &plane : volume.planes) {
    // The sides all meet at the eye, here the origin, so their offset is zero.
    EXPECT_NEAR(plane.d, 0.0f, 1e-6f);
  }
}

TEST(View_Volume, TestSphere) {
  const View_Volume whole = Straight_Ahead();
  // The right half of the view only: its left side is the plane x = 0.
  const View_Volume rightHalf = Straight_Ahead({0.5f, 0.0f, 1.0f, 1.0f});
  struct Case {
    const char *what;
    const View_Volume &volume;
    Sphere sphere;
    // 1 is wholly inside, 0 wholly outside, -1 crossing or touching a side. The sphere at the eye
    // gives -1 though it is nearer than the near depth.
    int result;
  };
  const Case cases[] = {
      {"well inside", whole, {{0, 0, 5}, 1}, 1},
      {"centred on the left plane", whole, {{-5, 0, 5}, 1}, -1},
      {"at the eye with radius 0", whole, {{0, 0, 0}, 0}, -1},
      {"beyond the left plane", whole, {{-20, 0, 5}, 1}, 0},
      {"behind the eye", whole, {{0, 0, -5}, 1}, 0},
      {"above the top plane", whole, {{0, 9, 5}, 1}, 0},
      {"left of the right half", rightHalf, {{-0.5f, 0, 5}, 0.1f}, 0},
      {"touching the right half's left side from outside", rightHalf, {{-1, 0, 5}, 1}, -1},
      {"a hair short of touching it", rightHalf, {{-1.01f, 0, 5}, 1}, 0},
      {"inside the right half", rightHalf, {{0.5f, 0, 5}, 0.1f}, 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.volume.Test_Sphere(c.sphere), c.result) << c.what;
  }
}

TEST(View_Volume, TransformToLocalUndoesTheCamerasTransform) {
  Matrix3x4_template<float> camera = Matrix3x4_template<float>::Identity;
  Matrix3x4_Set_Rotation_From_Angles(camera, 0.3f, 2.0f);
  camera.m[0][3] = 12.0f;
  camera.m[1][3] = 7.0f;
  camera.m[2][3] = -3.0f;
  const Rect part = {0.25f, 0.1f, 0.75f, 0.6f};
  View_Volume moved;
  moved.Set_From_Camera(camera, 1.0f, 10.0f, 1.5f, 1.0f, part);
  moved.Transform_To_Local(camera);
  View_Volume local;
  // The same view from an unmoved camera is what the transform must give back.
  local.Set_From_Camera(Matrix3x4_template<float>::Identity, 1.0f, 10.0f, 1.5f, 1.0f, part);
  for (int i = 0; i < View_Volume::SIDE_COUNT; ++i) {
    Expect_Near(moved.planes[i].normal, local.planes[i].normal, 1e-5f);
    EXPECT_NEAR(moved.planes[i].d, local.planes[i].d, 1e-4f);
  }
  for (int i = 0; i < 8; ++i) {
    Expect_Near(moved.corners[i], local.corners[i], 1e-4f);
  }
}

TEST(View_Volume, BoxOutside) {
  const View_Volume volume = Straight_Ahead();
  struct Case {
    const char *what;
    // The least corner, then the size. The box at x 5 to 6, z 1 to 2 is outside since even its
    // best corner gives (-5 + 2)h, below zero; from x 1.5 it gives 0.5h.
    Box box;
    bool outside;
  };
  const Case cases[] = {
      {"inside", {{-1, -1, 4}, {2, 2, 2}}, false},
      {"round the whole volume", {{-50, -50, -50}, {100, 100, 100}}, false},
      {"behind the camera", {{-1, -1, -5}, {2, 2, 2}}, true},
      {"beyond the far corners", {{-1, -1, 11}, {2, 2, 2}}, true},
      {"above every corner", {{-1, 10.5f, 4}, {2, 2, 2}}, true},
      {"beside the right plane, within the corners' x range", {{5, -0.5f, 1}, {1, 1, 1}}, true},
      {"crossing the right plane", {{1.5f, -0.5f, 1}, {1, 1, 1}}, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(volume.Box_Outside(c.box), c.outside) << c.what;
  }
}

TEST(View_Volume, AssignCopiesEverything) {
  const View_Volume source = Straight_Ahead({0.1f, 0.2f, 0.3f, 0.4f});
  // Starts as a different view, so a corner or normal left uncopied would show.
  View_Volume copy = Straight_Ahead();
  copy.Assign(source);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(copy.corners[i], source.corners[i]);
  }
  for (int i = 0; i < View_Volume::SIDE_COUNT; ++i) {
    EXPECT_EQ(copy.planes[i].normal, source.planes[i].normal);
    EXPECT_EQ(copy.planes[i].d, source.planes[i].d);
  }
}

}  // namespace view_volume_test
