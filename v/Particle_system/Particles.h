#pragma once

#include "core/Vec3.h"
#include "v/Particle_system/Aligned_array.h"
#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Force.h"
#include "v/Particle_system/Referenced_handle.h"
#include "v/Particle_system/Scale_gradient.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct Render_context;

namespace Particle_system {

class Manager;

// Every live particle of one system, for all the generators that share it:
// parallel arrays of a fixed capacity, live particles at indices 0..count-1.
// The store enters its manager's running set with its first particle and
// leaves it when its count returns to 0. Drawing belongs to the driver's
// subclasses.
class Particles : public Referenced_handle<Manager> {
 public:
  // Stores smaller than this would replace particles all the time.
  static constexpr uint32_t MINIMUM_CAPACITY = 5;

  // The ages are in seconds (the file's whole seconds); only the maximum is
  // used. The colour
  // function is taken over; each force is cloned. The capacity is raised to
  // MINIMUM_CAPACITY. The manager is borrowed and may be null (no running
  // set to join); it must outlive the store.
  Particles(float minimumAge, float maximumAge, std::unique_ptr<Colour_fn> colour,
            const std::vector<std::unique_ptr<Force>> &forces, uint32_t capacity, Manager *manager);
  ~Particles() override;

  // A particle to add: where and how fast it was born, and how long ago
  // within this frame, so that it has moved and aged by that much.
  struct Birth {
    Vec3<float> position;
    Vec3<float> velocity;
    float timeOffset;
  };

  // A new particle; when the store is full it first gives up one chosen by
  // the replacement sequence. The time offset is how long ago, within this
  // frame, the particle was born: it has moved and aged by that much.
  void Add(const Render_context &context, const Vec3<float> &position, const Vec3<float> &velocity,
           float timeOffset);
  // The births in order, exactly as adding each in turn; those that fit
  // without a replacement are spawned as one run.
  void Add(const Render_context &context, std::span<const Birth> births);
  // Count 0, out of the running set.
  void Release_Particles();

  // The last particle takes the place of particle i.
  virtual void Kill(uint32_t i);
  // Fills index count with a new particle (count unchanged: Add raises it).
  virtual void Spawn(const Render_context &context, const Vec3<float> &position, const Vec3<float> &velocity,
                     float timeOffset);
  // Fills indices count onwards with the births, as many as there is room
  // for, in order (count unchanged: Add raises it).
  virtual void Spawn_Run(const Render_context &context, std::span<const Birth> births);
  // Ages, moves and kills the particles, recolours them and applies the
  // forces, which move them from the next frame on.
  virtual void Integrate(const Render_context &context, float seconds);
  // The driver's stores draw themselves; a store made without a driver
  // draws nothing.
  virtual void Draw(Render_context &) {}

  uint32_t Capacity() const { return capacity; }
  uint32_t Count() const { return count; }
  float Maximum_Age() const { return maximumAge; }
  const Colour_fn &Colour_function() const { return *colourFn; }
  const std::vector<std::unique_ptr<Force>> &Forces() const { return forces; }

  Aligned_array<float> positionX, positionY, positionZ;
  Aligned_array<float> velocityX, velocityY, velocityZ;
  Aligned_array<float> age;
  Aligned_array<Colour> colour;

 protected:
  // Copies entry from into entry to in every array of the store.
  virtual void Move_Entry(uint32_t from, uint32_t to);

 private:
  void Leave_Running_Set();

  uint32_t capacity;
  uint32_t count = 0;
  uint32_t replacementAccumulator = 0;
  std::vector<std::unique_ptr<Force>> forces;
  std::unique_ptr<Colour_fn> colourFn;
  float maximumAge;
};

// A store whose particles grow and shrink with age along a gradient.
class Scale_capable_particles : public Particles {
 public:
  Scale_capable_particles(float minimumAge, float maximumAge, std::unique_ptr<Colour_fn> colour,
                          const std::vector<std::unique_ptr<Force>> &forces, uint32_t capacity, Manager *manager,
                          Scale_gradient scales);

  void Integrate(const Render_context &context, float seconds) override;

  const Scale_gradient &Scales() const { return scales; }

  Aligned_array<float> scale;

 protected:
  void Move_Entry(uint32_t from, uint32_t to) override;

 private:
  Scale_gradient scales;
};

// Scaled particles that spin about one axis, each at its own rate (turns per
// second) from its own phase.
class One_axis_of_rotation_particles : public Scale_capable_particles {
 public:
  One_axis_of_rotation_particles(float minimumAge, float maximumAge, std::unique_ptr<Colour_fn> colour,
                                 const std::vector<std::unique_ptr<Force>> &forces, uint32_t capacity,
                                 Manager *manager, Scale_gradient scales, float rateMinimum, float rateRange);

  void Spawn_Run(const Render_context &context, std::span<const Birth> births) override;

  float Rate_Minimum() const { return rateMinimum; }
  float Rate_Range() const { return rateRange; }

  Aligned_array<float> rate;
  Aligned_array<float> phase;

 protected:
  void Move_Entry(uint32_t from, uint32_t to) override;
  // The rotation draws of new particles at indices first .. first + n - 1,
  // one particle after the other, made before the rest of their spawn.
  virtual void Draw_Rotations(uint32_t first, uint32_t n);

 private:
  float rateMinimum;
  float rateRange;
};

// Scaled particles that spin about two axes at two rates.
class Two_axis_of_rotation_particles : public One_axis_of_rotation_particles {
 public:
  Two_axis_of_rotation_particles(float minimumAge, float maximumAge, std::unique_ptr<Colour_fn> colour,
                                 const std::vector<std::unique_ptr<Force>> &forces, uint32_t capacity,
                                 Manager *manager, Scale_gradient scales, float rateMinimum, float rateRange);

  Aligned_array<float> secondRate;

 protected:
  void Move_Entry(uint32_t from, uint32_t to) override;
  void Draw_Rotations(uint32_t first, uint32_t n) override;
};

}  // namespace Particle_system
