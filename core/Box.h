#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Ray.h"
#include "core/Vec3.h"

// An axis-aligned box spanning corner to corner + size on each axis.
struct Box {
  Vec3<float> corner;
  Vec3<float> size;
};

// The smallest box around n points; with no points, the empty box at the
// origin.
void Box_From_Points(Box &out, const Vec3<float> *points, uInt32 n);
// Faces and corners included; a box of size 0 on an axis contains nothing.
bool Box_Contains_Point(const Box &box, const Vec3<float> &p);
// The first crossing of the segment with one of the box's faces, a point
// counting as on a face when it lies within 0.1 of the face's rectangle.
// t_out starts at 1 and ends as the smallest hit parameter.
bool Box_Intersect_Segment(const Box &box, const Ray &segment, float &t_out);
// Re-expresses the box in the local space of the matrix: corners go through
// the inverse rotation after the translation is taken off, so sizes may come
// out negative under rotation. False, box unchanged, when the rotation part
// cannot be inverted.
bool Box_To_Matrix_Space(Box &box, const Matrix3x4_template<float> &matrix);
