#include "core/Triangle.h"

#include "core/Vec3_Arithmetic.h"

namespace {

// Below this size of determinant the ray counts as parallel to the triangle.
constexpr float RAY_PARALLEL_DETERMINANT = 0.00001f;

}  // namespace

Triangle Triangle_Set(const Vec3<float> &a, const Vec3<float> &b, const Vec3<float> &c) {
  return {a, Vec3_Subtract(b, a), Vec3_Subtract(c, a)};
}

bool Intersect_Ray_Triangle(const Triangle &triangle, const Ray &ray, float &t_out) {
  const Vec3<float> p = Vec3_Cross(ray.direction, triangle.edge2);
  const float determinant = triangle.edge1.Dot(p);
  const bool front = determinant > RAY_PARALLEL_DETERMINANT;
  if (!front && determinant >= -RAY_PARALLEL_DETERMINANT) {
    return false;
  }
  // The barycentric tests are scaled by the determinant, so from the back
  // face every inequality turns round.
  const Vec3<float> t = Vec3_Subtract(ray.origin, triangle.vertex);
  const float u = t.Dot(p);
  if (front ? (u < 0.0f || u > determinant) : (u > 0.0f || u < determinant)) {
    return false;
  }
  const Vec3<float> q = Vec3_Cross(t, triangle.edge1);
  const float v = ray.direction.Dot(q);
  if (front ? (v < 0.0f || u + v > determinant) : (v > 0.0f || u + v < determinant)) {
    return false;
  }
  t_out = triangle.edge2.Dot(q) / determinant;
  return true;
}
