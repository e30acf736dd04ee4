#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Vec3.h"
#include "v/Particle_system/Position_generator.h"
#include "v/Particle_system/Prototype.h"
#include "v/Particle_system/Velocity_generator.h"

#include <memory>

namespace Particle_system {

// Where a new particle starts and how it moves.
class State_generator : public Prototype<State_generator> {
 public:
  State_generator(std::unique_ptr<Position_generator> position, std::unique_ptr<Velocity_generator> velocity);

  std::unique_ptr<State_generator> Clone() const override;
  // The world matrix is the generator's at the moment of emission.
  void Generate(const Matrix3x4_template<float> &world, Vec3<float> &position, Vec3<float> &velocity) const;

  const Position_generator &Position() const { return *position; }
  const Velocity_generator &Velocity() const { return *velocity; }

 private:
  std::unique_ptr<Position_generator> position;
  std::unique_ptr<Velocity_generator> velocity;
};

}  // namespace Particle_system
