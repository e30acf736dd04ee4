/*
 * Builds axis-aligned boxes and tests points and segments against them, working axis by axis
 * through Box_Coordinate. The segment test tries the two face planes of each axis and keeps the
 * smallest parameter that lands on a face. Moving a box into a matrix's space transforms two
 * opposite corners and takes the size anew from their difference.
 */
#include "core/Box.h"

#include "core/Point_To_Local.h"
#include "core/Vec3_Arithmetic.h"

#include <algorithm>

namespace {

// How far outside its rectangle a point may lie and still hit a face, so that
// segments along an edge are not lost to rounding.
constexpr float FACE_TOLERANCE = 0.1f;

float Box_Coordinate(const Vec3<float> &v, const int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

bool Within_Face(const Box &box, const Vec3<float> &point, const int axis) {
  const float low = Box_Coordinate(box.corner, axis);
  const float high = low + Box_Coordinate(box.size, axis);
  const float value = Box_Coordinate(point, axis);
  return value >= low - FACE_TOLERANCE && value <= high + FACE_TOLERANCE;
}

// Solves for where the segment meets the plane at face: from -1 with direction 4, a face at 1
// gives t = 0.5. The direction must not be 0 on this axis.
bool Hits_Face(const Box &box, const Ray &segment, const int axis, const float face, float &t_out) {
  const float t = (face - Box_Coordinate(segment.origin, axis)) / Box_Coordinate(segment.direction, axis);
  // Written as a negated range so that a NaN is rejected too.
  if (!(t >= 0.0f && t <= 1.0f)) {
    return false;
  }
  const Vec3<float> point = Vec3_Add_Scaled(segment.origin, t, segment.direction);
  // The remainder picks the other two axes: for axis 1 they are 2 and 0.
  if (!Within_Face(box, point, (axis + 1) % 3) || !Within_Face(box, point, (axis + 2) % 3)) {
    return false;
  }
  t_out = std::min(t_out, t);
  return true;
}

}  // namespace

void Box_From_Points(Box &out, const Vec3<float> *const points, const uInt32 n) {
  if (n == 0) {
    out = {Vec3<float>::Zero, Vec3<float>::Zero};
    return;
  }
  // Starting from the first point rather than the origin keeps the origin out of the box.
  Vec3<float> low = points[0];
  Vec3<float> high = points[0];
  for (uInt32 i = 1; i < n; ++i) {
    const Vec3<float> &p = points[i];
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  out = {low, Vec3_Subtract(high, low)};
}

bool Box_Contains_Point(const Box &box, const Vec3<float> &p) {
  const Vec3<float> far = Vec3_Add(box.corner, box.size);
  for (int axis = 0; axis < 3; ++axis) {
    const float low = Box_Coordinate(box.corner, axis);
    // A zero extent makes the ratio infinite or not a number, outside [0, 1].
    const float ratio = (Box_Coordinate(p, axis) - low) / (Box_Coordinate(far, axis) - low);
    if (!(ratio >= 0.0f && ratio <= 1.0f)) {
      return false;
    }
  }
  return true;
}

bool Box_Intersect_Segment(const Box &box, const Ray &segment, float &t_out) {
  // A miss leaves 1 here, the same as a hit at the segment's very end, so only the return value
  // tells them apart.
  t_out = 1.0f;
  bool hit = false;
  for (int axis = 0; axis < 3; ++axis) {
    // A segment parallel to these faces cannot cross them, and Hits_Face would divide by 0.
    if (Box_Coordinate(segment.direction, axis) == 0.0f) {
      continue;
    }
    const float nearFace = Box_Coordinate(box.corner, axis);
    const float farFace = nearFace + Box_Coordinate(box.size, axis);
    // The call stands before the || so that it runs even after an earlier hit; a later face may
    // lie nearer.
    hit = Hits_Face(box, segment, axis, nearFace, t_out) || hit;
    hit = Hits_Face(box, segment, axis, farFace, t_out) || hit;
  }
  return hit;
}

bool Box_To_Matrix_Space(Box &box, const Matrix3x4_template<float> &matrix) {
  // Inverting a copy leaves the caller's matrix alone, and the box is written only once the
  // inversion has succeeded.
  Matrix3x4_template<float> inverted = matrix;
  if (!Matrix3x4_Invert_Rotation(inverted)) {
    return false;
  }
  const Vec3<float> corner = Point_To_Local(inverted, box.corner);
  const Vec3<float> far = Point_To_Local(inverted, Vec3_Add(box.corner, box.size));
  box = {corner, Vec3_Subtract(far, corner)};
  return true;
}
