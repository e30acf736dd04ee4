/*
 * Builds planes from points, moves them between spaces and intersects them with rays, boxes and
 * each other, all on the form normal.p = d. Three planes are met by reducing the first two to a
 * line and crossing that line with the third. The change to local space carries three points
 * across and rebuilds the plane from them.
 */
#include "core/Plane.h"

#include "core/Point_To_Local.h"
#include "core/Vec3_Arithmetic.h"

#include <cmath>

namespace {

// Below this the two normals are taken as parallel.
constexpr float PLANES_PARALLEL_DETERMINANT = 0.000001f;

// A direction perpendicular to a non-zero normal.
Vec3<float> Perpendicular_To(const Vec3<float> &n) {
  // Each branch picks components whose dot product with n is 0 while the result stays non-zero:
  // (0, 0, 1) gives (1, 0, 0).
  if (n.z != 0.0f) {
    if (n.x != 0.0f || n.y != 0.0f) {
      return {-n.y, n.x, 0.0f};
    }
    return {1.0f, 0.0f, 0.0f};
  }
  if (n.x == 0.0f) {
    return {0.0f, 0.0f, 1.0f};
  }
  if (n.y != 0.0f) {
    return {0.0f, 0.0f, -n.y};
  }
  return {0.0f, 1.0f, 0.0f};
}

}  // namespace

void Plane::Set_From_Points(const Vec3<float> &a, const Vec3<float> &b, const Vec3<float> &c) {
  const Vec3<float> cross = Vec3_Cross(Vec3_Subtract(b, a), Vec3_Subtract(c, a));
  const float length = std::sqrt(cross.Dot(cross));
  const float offset = cross.Dot(a);
  normal = {cross.x / length, cross.y / length, cross.z / length};
  d = offset / length;
}

void Plane::Transform(const Matrix3x4_template<float> &matrix) {
  Vec3<float> rotated;
  Matrix3x4_Rotate_Vector(matrix, normal, rotated);
  const Vec3<float> translation = {matrix.m[0][3], matrix.m[1][3], matrix.m[2][3]};
  normal = rotated;
  // Points move to R*p + t, so d grows by the rotated normal's dot with t: y = 2 shifted up by 3
  // gets d = 5.
  d += rotated.Dot(translation);
}

void Plane_To_Local(Plane &plane, const Matrix3x4_template<float> &inverted) {
  const Vec3<float> &n = plane.normal;
  const Vec3<float> u = Perpendicular_To(n);
  const Vec3<float> p0 = n.Scaled(plane.d);
  const Vec3<float> p1 = Vec3_Add(p0, u);
  // u x (n x u) points along n, so this order of points keeps the orientation. n refers into
  // plane, so the points must be worked out before plane is overwritten.
  const Vec3<float> p2 = Vec3_Add(p0, Vec3_Cross(n, u));
  plane.Set_From_Points(Point_To_Local(inverted, p0), Point_To_Local(inverted, p1), Point_To_Local(inverted, p2));
}

float Plane_Height_At(const Vec3<float> &point, const Vec3<float> &normal, const float x, const float z) {
  return (normal.Dot(point) - normal.z * z - normal.x * x) / normal.y;
}

bool Plane_Intersect_Ray(const Plane &plane, float &t_out, const Vec3<float> &origin, const Vec3<float> &direction) {
  const float along = plane.normal.Dot(direction);
  if (along == 0.0f) {
    return false;
  }
  t_out = (plane.d - plane.normal.Dot(origin)) / along;
  return true;
}

bool Intersect_Two_Planes(const Plane &p1, const Plane &p2, Ray &line_out) {
  const float a = p2.normal.Dot(p2.normal);
  const float b = p1.normal.Dot(p1.normal);
  const float c = p1.normal.Dot(p2.normal);
  // For unit normals this is the squared sine of their angle. The planes x = 3 and y = 4 give 1,
  // then k1 = 3, k2 = 4 and the origin (3, 4, 0).
  const float determinant = a * b - c * c;
  if (std::fabs(determinant) < PLANES_PARALLEL_DETERMINANT) {
    return false;
  }
  const float k1 = (a * p1.d - c * p2.d) / determinant;
  const float k2 = (b * p2.d - c * p1.d) / determinant;
  line_out.origin = Vec3_Add(p1.normal.Scaled(k1), p2.normal.Scaled(k2));
  line_out.direction = Vec3_Cross(p1.normal, p2.normal);
  return true;
}

bool Intersect_Three_Planes(const Plane &p1, const Plane &p2, const Plane &p3, Vec3<float> &point_out) {
  Ray line;
  if (!Intersect_Two_Planes(p1, p2, line)) {
    return false;
  }
  const float along = p3.normal.Dot(line.direction);
  if (along == 0.0f) {
    return false;
  }
  const float t = (p3.d - p3.normal.Dot(line.origin)) / along;
  point_out = Vec3_Add_Scaled(line.origin, t, line.direction);
  return true;
}

bool Plane_Box_All_Behind(const Plane &plane, const Box &box) {
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3<float> c = {box.corner.x + ((corner & 1) != 0 ? box.size.x : 0.0f),
                           box.corner.y + ((corner & 2) != 0 ? box.size.y : 0.0f),
                           box.corner.z + ((corner & 4) != 0 ? box.size.z : 0.0f)};
    // Written as a negation so that a NaN distance counts as not behind, as does a corner exactly
    // on the plane.
    if (!(plane.normal.Dot(c) - plane.d < 0.0f)) {
      return false;
    }
  }
  return true;
}
