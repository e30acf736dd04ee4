/*
 * Builds the six planes of a view volume and tests spheres against them. The corners of the near
 * rectangle are carried into the world, and the planes are laid through them and the eye. A point
 * p lies on a plane when normal.Dot(p) equals d, which the sphere test and the translation both
 * rely on.
 */
#include "core/Frustum.h"

#include "core/Vec3_Arithmetic.h"
#include "core/Vector_Kernels.h"

#include <cmath>
#include <initializer_list>

void Frustum::Set_From_Fov(const Matrix3x4_template<float> &camera, const float near, const float far,
                           const float ratio, const float fov) {
  Set_From_Fov_Region(camera, near, far, ratio, fov, Vec2<float>::One, 0.0f, 0.0f, 0.0f, 0.0f);
}

void Frustum::Set_From_Fov_Region(const Matrix3x4_template<float> &camera, const float near, const float far,
                                  const float ratio, const float fov, const Vec2<float> &view_size,
                                  const float left_offset, const float bottom_offset, const float right_offset,
                                  const float top_offset) {
  // With near 1, a fov of 90 degrees and ratio 0.75, the half-height is 1 and the half-width
  // 1.333. A left offset of 160 in a view 640 wide then moves the left edge from -1.333 to -0.667.
  const float halfHeight = near * std::tan(fov / 2.0f);
  const float halfWidth = halfHeight / ratio;
  const float left = -halfWidth + 2.0f * halfWidth * (left_offset / view_size.x);
  const float bottom = -halfHeight + 2.0f * halfHeight * (bottom_offset / view_size.y);
  const float right = halfWidth + 2.0f * halfWidth * (right_offset / view_size.x);
  const float top = halfHeight + 2.0f * halfHeight * (top_offset / view_size.y);

  const Vector_Kernels &kernels = Get_Vector_Kernels();
  Vec3<float> eye;
  Vec3<float> topLeft;
  Vec3<float> topRight;
  Vec3<float> bottomRight;
  Vec3<float> bottomLeft;
  kernels.Matrix3x4_Transform_Point(eye, camera, Vec3<float>::Zero);
  kernels.Matrix3x4_Transform_Point(topLeft, camera, {left, top, near});
  kernels.Matrix3x4_Transform_Point(topRight, camera, {right, top, near});
  kernels.Matrix3x4_Transform_Point(bottomRight, camera, {right, bottom, near});
  kernels.Matrix3x4_Transform_Point(bottomLeft, camera, {left, bottom, near});

  // The order of the three points decides which way the normal faces; swapping two would turn the
  // plane outward.
  planes[LEFT].Set_From_Points(eye, topLeft, bottomLeft);
  planes[RIGHT].Set_From_Points(eye, bottomRight, topRight);
  planes[TOP].Set_From_Points(eye, topRight, topLeft);
  planes[BOTTOM].Set_From_Points(eye, bottomLeft, bottomRight);
  planes[NEAR].Set_From_Points(topLeft, bottomLeft, bottomRight);

  // The far plane reuses the near normal, so the near plane must be set first. With the eye at the
  // origin looking along +z and far 100, the normal is (0, 0, -1) and d is -100.
  const Vec3<float> &forward = planes[NEAR].normal;
  planes[FAR].normal = Vec3<float>::Negated_From(forward);
  planes[FAR].d = Vec3_Add_Scaled(eye, far, forward).Dot(planes[FAR].normal);
}

int Frustum::Test_Sphere(const Sphere &sphere, float &near_distance) const {
  const float r = sphere.radius;
  // Set before the loop, so the caller gets the distance even when the sphere is outside.
  near_distance = planes[NEAR].normal.Dot(sphere.centre) - planes[NEAR].d - r;
  bool crossing = false;
  for (const int index : {NEAR, FAR, LEFT, RIGHT, TOP, BOTTOM}) {
    const float a = planes[index].normal.Dot(sphere.centre) - planes[index].d;
    if (a < -r) {
      return 0;
    }
    // For radius 2, a distance of -3 is outside, 1 is crossing and 5 is inside this plane. One
    // crossing does not end the loop, as a later plane may still exclude the sphere.
    crossing = crossing || a <= r;
  }
  return crossing ? -1 : 1;
}

void Frustum::Translate(const Vec3<float> &v) {
  for (Plane &plane : planes) {
    // Moving a plane leaves its normal alone and shifts d by the part of v along that normal.
    plane.d += plane.normal.Dot(v);
  }
}

void Frustum::Assign(const Frustum &other) { *this = other; }
