/*
 * Builds a camera's view volume as side planes and corner points, then culls spheres and boxes
 * against it. Set_From_Camera has to fill both before a test means anything. Spheres are checked
 * against the planes alone, so depth plays no part there; boxes are checked against corners and
 * planes.
 */
#include "core/View_Volume.h"

#include "core/Point_To_Local.h"
#include "core/Vector_Kernels.h"

#include <cmath>
#include <initializer_list>

namespace {

float Volume_Coordinate(const Vec3<float> &v, const int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// The four corners of the rect at distance depth in camera space, carried
// into the world.
void Set_Corners(Vec3<float> *const out, const Matrix3x4_template<float> &camera, const float depth,
                 const float tangent, const float aspect, const Rect &rect) {
  const float us[4] = {rect.x0, rect.x1, rect.x0, rect.x1};
  const float vs[4] = {rect.y0, rect.y0, rect.y1, rect.y1};
  const Vector_Kernels &kernels = Get_Vector_Kernels();
  for (int i = 0; i < 4; ++i) {
    // v runs downwards but y points up, hence the flip. With the full rect, depth 10, tangent 1
    // and aspect 0.5, corner 0 is (-20, 10, 10).
    const Vec3<float> local = {(2.0f * us[i] - 1.0f) * depth * tangent / aspect,
                               (1.0f - 2.0f * vs[i]) * depth * tangent, depth};
    kernels.Matrix3x4_Transform_Point(out[i], camera, local);
  }
}

// A test with a side plane: -1 outside, 0 crossing, 1 inside.
int Side_Of(const Plane &plane, const Sphere &sphere) {
  const float s = plane.normal.Dot(sphere.centre) - plane.d;
  if (s < -sphere.radius) {
    return -1;
  }
  return s <= sphere.radius ? 0 : 1;
}

}  // namespace

void View_Volume::Set_From_Camera(const Matrix3x4_template<float> &camera, const float near, const float far,
                                  const float aspect, const float fov, const Rect &rect) {
  const float tangent = std::tan(fov / 2.0f);
  Set_Corners(&corners[0], camera, near, tangent, aspect, rect);
  Set_Corners(&corners[4], camera, far, tangent, aspect, rect);
  Vec3<float> eye;
  Get_Vector_Kernels().Matrix3x4_Transform_Point(eye, camera, Vec3<float>::Zero);
  // The order of the two corners decides which way a normal faces; swapping them would turn inside
  // into outside for both tests.
  planes[TOP].Set_From_Points(eye, corners[1], corners[0]);
  planes[BOTTOM].Set_From_Points(eye, corners[2], corners[3]);
  planes[LEFT].Set_From_Points(eye, corners[0], corners[2]);
  planes[RIGHT].Set_From_Points(eye, corners[3], corners[1]);
}

int View_Volume::Test_Sphere(const Sphere &sphere) const {
  bool crossing = false;
  for (const int side : {LEFT, RIGHT, TOP, BOTTOM}) {
    const int result = Side_Of(planes[side], sphere);
    if (result < 0) {
      return 0;
    }
    // A crossing can't end the loop, since a later side may still put the sphere wholly outside.
    crossing = crossing || result == 0;
  }
  return crossing ? -1 : 1;
}

void View_Volume::Transform_To_Local(const Matrix3x4_template<float> &matrix) {
  // A singular transform leaves R as it was; scene transforms never are.
  Matrix3x4_template<float> inverted = matrix;
  Matrix3x4_Invert_Rotation(inverted);
  // Planes and corners must move together, as Box_Outside reads both.
  for (Plane &plane : planes) {
    Plane_To_Local(plane, inverted);
  }
  for (Vec3<float> &corner : corners) {
    corner = Point_To_Local(inverted, corner);
  }
}

bool View_Volume::Box_Outside(const Box &box) const {
  for (int axis = 0; axis < 3; ++axis) {
    const float low = Volume_Coordinate(box.corner, axis);
    const float high = low + Volume_Coordinate(box.size, axis);
    bool allBelow = true;
    bool allAbove = true;
    // The volume is convex, so it misses the box if all eight corners lie beyond one face. For a
    // box from 2 to 5, a corner at exactly 5 prevents rejection.
    for (const Vec3<float> &corner : corners) {
      allBelow = allBelow && Volume_Coordinate(corner, axis) < low;
      allAbove = allAbove && Volume_Coordinate(corner, axis) > high;
    }
    if (allBelow || allAbove) {
      return true;
    }
  }
  // Catches boxes that overlap the volume's extent on each axis yet lie beyond a slanted side.
  for (const int side : {TOP, BOTTOM, LEFT, RIGHT}) {
    if (Plane_Box_All_Behind(planes[side], box)) {
      return true;
    }
  }
  return false;
}

void View_Volume::Assign(const View_Volume &other) { *this = other; }
