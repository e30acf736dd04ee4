/*
 * Draws start directions for new particles and clones generators through their base type. The
 * random kinds take their numbers from one shared stream, Random.velocity, so the number and order
 * of draws decide what later callers get.
 */
#include "v/Particle_system/Velocity_generator.h"

#include "v/Particle_system/Random_generators.h"

#include <cmath>

namespace Particle_system {

namespace {

// A full turn, as the effects have always drawn it.
constexpr float FULL_TURN = 6.2831855f;

}  // namespace

std::unique_ptr<Velocity_generator> Velocity_vector::Clone() const {
  return std::make_unique<Velocity_vector>(*this);
}

std::unique_ptr<Velocity_generator> Velocity_any::Clone() const { return std::make_unique<Velocity_any>(*this); }

Vec3<float> Velocity_any::Direction() const {
  // Drawn into locals to fix the order: the first draw ends up in z, the last in x.
  const float p = Random.velocity.Next_Float();
  const float q = Random.velocity.Next_Float();
  const float r = Random.velocity.Next_Float();
  return {0.5f - r, 0.5f - q, 0.5f - p};
}

std::unique_ptr<Velocity_generator> Velocity_cone::Clone() const { return std::make_unique<Velocity_cone>(*this); }

Vec3<float> Velocity_cone::Direction() const { return Tilted(Random.velocity.Next_Float() * angle); }

Vec3<float> Velocity_cone::Tilted(const float theta) {
  const float phi = Random.velocity.Next_Float() * FULL_TURN;
  const float sinTheta = std::sin(theta);
  return {-std::sin(phi) * sinTheta, std::cos(phi) * sinTheta, std::cos(theta)};
}

std::unique_ptr<Velocity_generator> Velocity_double_cone::Clone() const {
  return std::make_unique<Velocity_double_cone>(*this);
}

Vec3<float> Velocity_double_cone::Direction() const {
  // Angles 0.2 and 0.6 with a draw of 0.5 give a tilt of 0.4; Tilted then makes the second draw.
  return Tilted(Angle() + Random.velocity.Next_Float() * (larger - Angle()));
}

}  // namespace Particle_system
