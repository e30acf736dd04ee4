/*
 * Tests a world segment against a placed box by carrying the segment into the box's own axes,
 * where the box is axis-aligned. The mapping is linear, so a fraction along the local segment is
 * the same fraction along the world one.
 */
#include "v/Structures/Placed_box_hit.h"

bool Segment_Hits_Placed_Box(const Matrix3x4_template<float> &world, const Box &box, const Ray &segment,
                             float &fraction, bool &startsInside) {
  Matrix3x4_template<float> inverse = world;
  // On failure fraction and startsInside are left unset.
  if (!Matrix3x4_Invert_Rotation(inverse)) {
    return false;
  }
  const Vec3<float> shifted = {segment.origin.x - inverse.m[0][3], segment.origin.y - inverse.m[1][3],
                               segment.origin.z - inverse.m[2][3]};
  Ray local;
  Matrix3x4_Rotate_Vector(inverse, shifted, local.origin);
  // A direction is a difference of points, so it is rotated but not shifted.
  Matrix3x4_Rotate_Vector(inverse, segment.direction, local.direction);
  startsInside = local.origin.x >= box.corner.x && local.origin.x <= box.corner.x + box.size.x &&
                 local.origin.y >= box.corner.y && local.origin.y <= box.corner.y + box.size.y &&
                 local.origin.z >= box.corner.z && local.origin.z <= box.corner.z + box.size.z;
  fraction = 1.0f;
  return Box_Intersect_Segment(box, local, fraction);
}
