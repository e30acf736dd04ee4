#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Plane.h"
#include "core/Sphere.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

// The volume a perspective camera sees, as six planes whose normals point
// into it. Meshes test their bounding spheres against it; the landscape moves
// it into its own coordinates before walking its tiles.
struct Frustum {
  enum { NEAR, FAR, TOP, BOTTOM, LEFT, RIGHT, PLANE_COUNT };

  Plane planes[PLANE_COUNT];

  // The whole view of a camera whose transform carries camera space (looking
  // along +z, +x right, +y up) into the world, between the near and far
  // distances; fov is the vertical field of view in radians and ratio makes
  // the view's half-width the half-height divided by it.
  void Set_From_Fov(const Matrix3x4_template<float> &camera, float near, float far, float ratio, float fov);
  // As Set_From_Fov, narrowed (for picking) to the near rectangle whose left,
  // bottom, right and top edges move by 2 * offset / view size of the view's
  // half extents.
  void Set_From_Fov_Region(const Matrix3x4_template<float> &camera, float near, float far, float ratio, float fov,
                           const Vec2<float> &view_size, float left_offset, float bottom_offset, float right_offset,
                           float top_offset);
  // 0 outside, 1 inside, -1 crossing a plane; near_distance receives the
  // centre's distance in front of the near plane less the radius.
  int Test_Sphere(const Sphere &sphere, float &near_distance) const;
  // Moves the volume by v.
  void Translate(const Vec3<float> &v);
  void Assign(const Frustum &other);
};

static_assert(sizeof(Frustum) == 24 * sizeof(float));
