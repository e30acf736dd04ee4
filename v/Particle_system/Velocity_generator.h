#pragma once

#include "core/Vec3.h"
#include "v/Particle_system/Prototype.h"

#include <memory>

namespace Particle_system {

// How fast and which way a new particle starts: a direction from the
// subclass and a speed of minimum + r * range (the range may be negative).
class Velocity_generator : public Prototype<Velocity_generator> {
 public:
  Velocity_generator(float minimum, float range, bool parentRelative)
      : minimum(minimum), range(range), parentRelative(parentRelative) {}

  // Not of unit length; only the direction counts.
  virtual Vec3<float> Direction() const = 0;

  float Minimum() const { return minimum; }
  float Range() const { return range; }
  // Whether the velocity turns with the generator's frame.
  bool Is_Parent_Relative() const { return parentRelative; }

 private:
  float minimum;
  float range;
  bool parentRelative;
};

class Velocity_vector : public Velocity_generator {
 public:
  Velocity_vector(float minimum, float range, bool parentRelative, const Vec3<float> &vector)
      : Velocity_generator(minimum, range, parentRelative), vector(vector) {}
  std::unique_ptr<Velocity_generator> Clone() const override;
  Vec3<float> Direction() const override { return vector; }

 private:
  Vec3<float> vector;
};

// Each component in (-0.5, 0.5].
class Velocity_any : public Velocity_generator {
 public:
  using Velocity_generator::Velocity_generator;
  std::unique_ptr<Velocity_generator> Clone() const override;
  Vec3<float> Direction() const override;
};

// Around +z, tilted from it by up to the angle (radians), evenly in angle.
class Velocity_cone : public Velocity_generator {
 public:
  Velocity_cone(float minimum, float range, bool parentRelative, float angle)
      : Velocity_generator(minimum, range, parentRelative), angle(angle) {}
  std::unique_ptr<Velocity_generator> Clone() const override;
  Vec3<float> Direction() const override;
  float Angle() const { return angle; }

 protected:
  // The direction tilted by theta from +z, turned by a drawn angle about z.
  static Vec3<float> Tilted(float theta);

 private:
  float angle;
};

// Around +z, tilted by between the two angles (radians, smaller first).
class Velocity_double_cone : public Velocity_cone {
 public:
  Velocity_double_cone(float minimum, float range, bool parentRelative, float smaller, float larger)
      : Velocity_cone(minimum, range, parentRelative, smaller), larger(larger) {}
  std::unique_ptr<Velocity_generator> Clone() const override;
  Vec3<float> Direction() const override;
  float Larger_Angle() const { return larger; }

 private:
  float larger;
};

}  // namespace Particle_system
