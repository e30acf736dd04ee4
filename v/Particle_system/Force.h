#pragma once

#include "core/Vec3.h"
#include "v/Particle_system/Prototype.h"

#include <memory>

struct Render_context;

namespace Particle_system {

class Particles;

// Something that changes the velocities of a store's particles every frame.
class Force : public Prototype<Force> {
 public:
  explicit Force(float strength) : strength(strength) {}

  virtual void Apply(Particles &store, float seconds, const Render_context &context) const = 0;
  // How strong the force is at a position; 0 for forces that do not say.
  virtual float Value(const Vec3<float> &position) const;

  float Strength() const { return strength; }

 private:
  float strength;
};

// Pulls along y; the strength already holds the world's gravity option.
class Gravity : public Force {
 public:
  using Force::Force;
  std::unique_ptr<Force> Clone() const override;
  void Apply(Particles &store, float seconds, const Render_context &context) const override;
  float Value(const Vec3<float> &position) const override;
};

// Gusts blowing mostly along +x and +z, varied by noise over space and time.
// Its x and z replace the particles' horizontal velocity each frame.
class Wind : public Force {
 public:
  // The steady part of the wind, in units per second.
  static const float BASE_X;
  static const float BASE_Z;

  using Force::Force;
  std::unique_ptr<Force> Clone() const override;
  void Apply(Particles &store, float seconds, const Render_context &context) const override;
};

// Read and kept, with no effect on the particles.
class Resistance : public Force {
 public:
  using Force::Force;
  std::unique_ptr<Force> Clone() const override;
  void Apply(Particles &store, float seconds, const Render_context &context) const override;
};

// Read and kept, with no effect on the particles.
class Attractor : public Force {
 public:
  using Force::Force;
  std::unique_ptr<Force> Clone() const override;
  void Apply(Particles &store, float seconds, const Render_context &context) const override;
};

}  // namespace Particle_system
