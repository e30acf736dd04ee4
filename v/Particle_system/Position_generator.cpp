/*
 * Picks the starting point of a new particle from the generator's world matrix. The sphere and
 * circle draw a distance factor and a direction from the position sequence and leave the rest to
 * Offset_By; the point uses the translation alone.
 */
#include "v/Particle_system/Position_generator.h"

#include "v/Particle_system/Approximate_length.h"
#include "v/Particle_system/Random_generators.h"

namespace Particle_system {

namespace {

Vec3<float> Translation(const Matrix3x4_template<float> &world) {
  // The translation is the fourth column of the matrix.
  return {world.m[0][3], world.m[1][3], world.m[2][3]};
}

// The translation moved along d by distance, measured in approximate
// lengths of d. A zero d (all draws 0) gives no offset.
Vec3<float> Offset_By(const Matrix3x4_template<float> &world, const Vec3<float> &d, const float distance) {
  const Vec3<float> at = Translation(world);
  const float length = Approximate_length(d);
  if (length == 0.0f) {
    return at;
  }
  // Were the length of (3, 0, 4) taken as 5, a distance of 10 would give a scale of 2 and an
  // offset of (6, 0, 8).
  const float scale = distance / length;
  return {at.x + d.x * scale, at.y + d.y * scale, at.z + d.z * scale};
}

}  // namespace

std::unique_ptr<Position_generator> Point_generator::Clone() const { return std::make_unique<Point_generator>(); }

Vec3<float> Point_generator::Generate(const Matrix3x4_template<float> &world) const { return Translation(world); }

std::unique_ptr<Position_generator> Sphere_generator::Clone() const {
  return std::make_unique<Sphere_generator>(*this);
}

Vec3<float> Sphere_generator::Generate(const Matrix3x4_template<float> &world) const {
  // Separate statements fix which draw serves which purpose; reordering them changes the positions
  // a given sequence produces.
  const float s = Random.position.Next_Float();
  const float c = Random.position.Next_Float();
  const float b = Random.position.Next_Float();
  const float a = Random.position.Next_Float();
  return Offset_By(world, {a, b, c}, radius * s);
}

std::unique_ptr<Position_generator> XZ_circle_generator::Clone() const {
  return std::make_unique<XZ_circle_generator>(*this);
}

Vec3<float> XZ_circle_generator::Generate(const Matrix3x4_template<float> &world) const {
  const float s = Random.position.Next_Float();
  const float c = Random.position.Next_Float();
  const float a = Random.position.Next_Float();
  return Offset_By(world, {a, 0.0f, c}, radius * s);
}

}  // namespace Particle_system
