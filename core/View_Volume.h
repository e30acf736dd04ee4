#pragma once

#include "core/Box.h"
#include "core/Matrix3x4_template.h"
#include "core/Plane.h"
#include "core/Rect.h"
#include "core/Sphere.h"
#include "core/Vec3.h"

// The volume a camera sees through a part of its view: four side planes whose
// normals point inwards, and the eight corners of the near and far
// rectangles, which let boxes beside the volume be rejected too.
struct View_Volume {
  enum { TOP, BOTTOM, LEFT, RIGHT, SIDE_COUNT };

  // Top, bottom, left, right.
  Plane planes[SIDE_COUNT];
  // The near corners at the rectangle's (x0, y0), (x1, y0), (x0, y1),
  // (x1, y1), then the far corners in the same order.
  Vec3<float> corners[8];

  // The volume of the part rect (fractions of the view from the top left) of
  // a camera with the given transform, looking along +z from its origin;
  // fov is the vertical field of view in radians, and the x extent is the y
  // extent divided by aspect.
  void Set_From_Camera(const Matrix3x4_template<float> &camera, float near, float far, float aspect, float fov,
                       const Rect &rect);
  // 0 wholly outside a side, 1 wholly inside all four, -1 crossing.
  int Test_Sphere(const Sphere &sphere) const;
  // Re-expresses the volume in the local space of the transform.
  void Transform_To_Local(const Matrix3x4_template<float> &matrix);
  // True when the box certainly lies outside; false means it may be visible.
  bool Box_Outside(const Box &box) const;
  void Assign(const View_Volume &other);
};

static_assert(sizeof(View_Volume) == 40 * sizeof(float));
