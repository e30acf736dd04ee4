/*
 * Tilts a standing model to the plane through three ground points of its footprint. The footprint
 * offsets are turned by the heading, moved to the position and raised to the ground height, and
 * their cross product gives the plane's normal. That normal, limited in tilt, and the heading then
 * yield three perpendicular axes for the matrix.
 */
#include "v/Structures/Footprint_tilt.h"

#include "core/Vec3_Arithmetic.h"
#include "v/Structures/Ground_heights.h"

bool Footprint_Tilt_Rotation(const Ground_heights &ground, const Vec3<float> &position, const float heading,
                             const Vec2<float> &corner, const Vec2<float> &size, Matrix3x4_template<float> &matrix) {
  Matrix3x4_template<float> turn;
  Matrix3x4_Set_Rotation_From_Angles(turn, 0.0f, heading);
  const auto flat = [&turn](const float x, const float z) {
    Vec3<float> out;
    Matrix3x4_Rotate_Vector(turn, {x, 0.0f, z}, out);
    return out;
  };
  // Front centre, back right, back left.
  Vec3<float> points[3] = {flat(corner.x + size.x / 2, corner.y + size.y), flat(corner.x + size.x, corner.y),
                           flat(corner.x, corner.y)};
  for (Vec3<float> &p : points) {
    p = {position.x + p.x, 0.0f, position.z + p.z};
    if (!ground.Contains(p.x, p.z)) {
      return false;
    }
    p.y = ground.Height_At(p.x, p.z);
  }
  // The point order makes the normal face up for a footprint of positive size. With no width the
  // back points coincide and the product is zero, which the length test rejects.
  Vec3<float> normal = Vec3_Cross(Vec3_Subtract(points[1], points[0]), Vec3_Subtract(points[2], points[0])).Normalised();
  if (normal.Length() == 0.0f) {
    return false;
  }
  normal.Turn_Towards({0.0f, 1.0f, 0.0f}, MAX_FOOTPRINT_TILT);
  const Vec3<float> forward = flat(0.0f, 1.0f);
  const Vec3<float> right = Vec3_Cross(normal, forward).Normalised();
  const Vec3<float> back = Vec3_Cross(right, normal);
  const Vec3<float> columns[3] = {right, normal, back};
  // Only the rotation columns are written; column 3, the translation, keeps the caller's values.
  for (int c = 0; c < 3; ++c) {
    matrix.m[0][c] = columns[c].x;
    matrix.m[1][c] = columns[c].y;
    matrix.m[2][c] = columns[c].z;
  }
  return true;
}
