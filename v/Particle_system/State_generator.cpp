/*
 * Gives a new particle its start: a place from the position generator, then a velocity made of a
 * drawn direction and speed, turned by the world matrix when it is relative to the parent.
 */
#include "v/Particle_system/State_generator.h"

#include "v/Particle_system/Approximate_length.h"
#include "v/Particle_system/Random_generators.h"

namespace Particle_system {

State_generator::State_generator(std::unique_ptr<Position_generator> position,
                                 std::unique_ptr<Velocity_generator> velocity)
    : position(std::move(position)), velocity(std::move(velocity)) {}

std::unique_ptr<State_generator> State_generator::Clone() const {
  // Both parts are cloned too, so the copy shares nothing with the original through these
  // pointers.
  return std::make_unique<State_generator>(position->Clone(), velocity->Clone());
}

void State_generator::Generate(const Matrix3x4_template<float> &world, Vec3<float> &outPosition,
                               Vec3<float> &outVelocity) const {
  outPosition = position->Generate(world);
  const Vec3<float> direction = velocity->Direction();
  // Drawn before the length is tested, so a particle left at rest also uses up one number of the
  // sequence.
  const float speed = velocity->Minimum() + Random.velocity.Next_Float() * velocity->Range();
  const float length = Approximate_length(direction);
  // A direction of no length has no way to go: the particle starts at rest.
  if (length == 0.0f) {
    outVelocity = Vec3<float>::Zero;
    return;
  }
  const Vec3<float> moving = {direction.x * speed / length, direction.y * speed / length,
                              direction.z * speed / length};
  if (!velocity->Is_Parent_Relative()) {
    outVelocity = moving;
    return;
  }
  // The fourth column is left out, as a velocity is turned but not moved.
  const auto &m = world.m;
  outVelocity = {m[0][0] * moving.x + m[0][1] * moving.y + m[0][2] * moving.z,
                 m[1][0] * moving.x + m[1][1] * moving.y + m[1][2] * moving.z,
                 m[2][0] * moving.x + m[2][1] * moving.y + m[2][2] * moving.z};
}

}  // namespace Particle_system
