#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Vec3.h"
#include "v/Particle_system/Prototype.h"

#include <memory>

namespace Particle_system {

// Where a new particle starts, around the generator's position. Offsets are
// in world axes: the generator's turn does not turn them.
class Position_generator : public Prototype<Position_generator> {
 public:
  virtual Vec3<float> Generate(const Matrix3x4_template<float> &world) const = 0;
};

// At the generator.
class Point_generator : public Position_generator {
 public:
  std::unique_ptr<Position_generator> Clone() const override;
  Vec3<float> Generate(const Matrix3x4_template<float> &world) const override;
};

// Within the radius, in the octant of positive x, y and z.
class Sphere_generator : public Position_generator {
 public:
  explicit Sphere_generator(float radius) : radius(radius) {}
  std::unique_ptr<Position_generator> Clone() const override;
  Vec3<float> Generate(const Matrix3x4_template<float> &world) const override;
  float Radius() const { return radius; }

 private:
  float radius;
};

// Within the radius on the ground plane, in the quadrant of positive x and z.
class XZ_circle_generator : public Position_generator {
 public:
  explicit XZ_circle_generator(float radius) : radius(radius) {}
  std::unique_ptr<Position_generator> Clone() const override;
  Vec3<float> Generate(const Matrix3x4_template<float> &world) const override;
  float Radius() const { return radius; }

 private:
  float radius;
};

}  // namespace Particle_system
