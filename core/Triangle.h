#pragma once

#include "core/Ray.h"
#include "core/Vec3.h"

// A triangle as one vertex and the two edges leaving it.
struct Triangle {
  Vec3<float> vertex;
  Vec3<float> edge1;
  Vec3<float> edge2;
};

// {a, b - a, c - a}.
Triangle Triangle_Set(const Vec3<float> &a, const Vec3<float> &b, const Vec3<float> &c);
// The ray parameter where the ray meets the triangle, from either face, with
// no limit on t (behind the origin is negative); points on an edge hit. False
// when the ray misses or runs parallel to the triangle.
bool Intersect_Ray_Triangle(const Triangle &triangle, const Ray &ray, float &t_out);
