#pragma once

#include "core/Box.h"
#include "core/Matrix3x4_template.h"
#include "core/Ray.h"
#include "core/Vec3.h"

// The points p with normal.p = d. The side where normal.p - d > 0 is the
// front (the inside, for the planes of a view volume).
struct Plane {
  Vec3<float> normal;
  float d;

  // The plane through three points that are not on one line, with a unit
  // normal along (b - a) x (c - a).
  void Set_From_Points(const Vec3<float> &a, const Vec3<float> &b, const Vec3<float> &c);
  // The plane of the transformed points when the matrix's R is a rotation.
  void Transform(const Matrix3x4_template<float> &matrix);
};

static_assert(sizeof(Plane) == 16);

// The plane through the images of three of its points under p -> R*(p - t),
// the normal keeping its orientation. Callers pass the matrix with R already
// inverted, which maps world space into the transform's local space.
void Plane_To_Local(Plane &plane, const Matrix3x4_template<float> &inverted);
// The y at (x, z) of the plane through point with the given normal, which
// must not be horizontal.
float Plane_Height_At(const Vec3<float> &point, const Vec3<float> &normal, float x, float z);
// The parameter of the crossing along the ray, negative behind the origin;
// false, t_out untouched, when the ray runs exactly parallel to the plane.
bool Plane_Intersect_Ray(const Plane &plane, float &t_out, const Vec3<float> &origin, const Vec3<float> &direction);
// The line where two planes meet, its direction p1's normal x p2's (not
// normalised); false when they are parallel.
bool Intersect_Two_Planes(const Plane &p1, const Plane &p2, Ray &line_out);
// The point where three planes meet; false when two are parallel or the
// third runs along the line of the first two.
bool Intersect_Three_Planes(const Plane &p1, const Plane &p2, const Plane &p3, Vec3<float> &point_out);
// True when all eight corners of the box lie strictly behind the plane.
bool Plane_Box_All_Behind(const Plane &plane, const Box &box);
