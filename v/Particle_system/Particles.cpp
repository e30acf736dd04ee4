#include "v/Particle_system/Particles.h"

#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Force.h"
#include "v/Particle_system/Manager.h"
#include "v/Particle_system/Random_generators.h"

#include <algorithm>

namespace Particle_system {

Particles::Particles(uint32_t, const uint32_t maximumAge, std::unique_ptr<Colour_fn> colour,
                     const std::vector<std::unique_ptr<Force>> &forces, const uint32_t capacity, Manager *manager)
    : Referenced_handle<Manager>(manager),
      positionX(std::max(capacity, MINIMUM_CAPACITY)),
      positionY(positionX.Size()),
      positionZ(positionX.Size()),
      velocityX(positionX.Size()),
      velocityY(positionX.Size()),
      velocityZ(positionX.Size()),
      age(positionX.Size()),
      colour(positionX.Size()),
      capacity(positionX.Size()),
      colourFn(std::move(colour)),
      maximumAge(static_cast<float>(maximumAge)) {
  this->forces.reserve(forces.size());
  for (const std::unique_ptr<Force> &force : forces) {
    this->forces.push_back(force->Clone());
  }
}

Particles::~Particles() {
  // A store can go while particles are left in it (its last generator and
  // its definition released together); the running set must not keep it.
  if (count > 0) {
    Leave_Running_Set();
  }
}

void Particles::Add(const Render_context &context, const Vec3<float> &position, const Vec3<float> &velocity,
                    const float timeOffset) {
  if (count == capacity) {
    replacementAccumulator += Random.replacement.Next();
    Kill(replacementAccumulator % count);
  } else if (count == 0) {
    if (Get_Owner() != nullptr) {
      Get_Owner()->Register_Running(*this);
    }
  }
  Spawn(context, position, velocity, timeOffset);
  ++count;
}

void Particles::Release_Particles() {
  if (count > 0) {
    count = 0;
    Leave_Running_Set();
  }
}

void Particles::Kill(const uint32_t i) {
  if (i >= count) {
    return;
  }
  --count;
  Move_Entry(count, i);
  if (count == 0) {
    Leave_Running_Set();
  }
}

void Particles::Spawn(const Render_context &context, const Vec3<float> &position, const Vec3<float> &velocity,
                      const float timeOffset) {
  if (count >= capacity) {
    return;
  }
  const uint32_t i = count;
  positionX[i] = position.x + timeOffset * velocity.x;
  positionY[i] = position.y + timeOffset * velocity.y;
  positionZ[i] = position.z + timeOffset * velocity.z;
  velocityX[i] = velocity.x;
  velocityY[i] = velocity.y;
  velocityZ[i] = velocity.z;
  age[i] = timeOffset;
  colour[i] = colourFn->Colour_At(timeOffset, context);
}

void Particles::Integrate(const Render_context &context, const float seconds) {
  uint32_t i = 0;
  while (i < count) {
    age[i] += seconds;
    if (age[i] > maximumAge) {
      // The last particle moves into i, which is looked at again.
      Kill(i);
      continue;
    }
    positionX[i] += seconds * velocityX[i];
    positionY[i] += seconds * velocityY[i];
    positionZ[i] += seconds * velocityZ[i];
    ++i;
  }
  colourFn->Update(*this, context);
  for (const std::unique_ptr<Force> &force : forces) {
    force->Apply(*this, seconds, context);
  }
}

void Particles::Leave_Running_Set() {
  if (Get_Owner() != nullptr) {
    Get_Owner()->Unregister_Running(*this);
  }
}

void Particles::Move_Entry(const uint32_t from, const uint32_t to) {
  positionX[to] = positionX[from];
  positionY[to] = positionY[from];
  positionZ[to] = positionZ[from];
  velocityX[to] = velocityX[from];
  velocityY[to] = velocityY[from];
  velocityZ[to] = velocityZ[from];
  age[to] = age[from];
  colour[to] = colour[from];
}

Scale_capable_particles::Scale_capable_particles(const uint32_t minimumAge, const uint32_t maximumAge,
                                                 std::unique_ptr<Colour_fn> colour,
                                                 const std::vector<std::unique_ptr<Force>> &forces,
                                                 const uint32_t capacity, Manager *manager, Scale_gradient scales)
    : Particles(minimumAge, maximumAge, std::move(colour), forces, capacity, manager),
      scale(Capacity()),
      scales(std::move(scales)) {}

void Scale_capable_particles::Integrate(const Render_context &context, const float seconds) {
  Particles::Integrate(context, seconds);
  for (uint32_t i = 0; i < Count(); ++i) {
    scale[i] = scales.At(age[i]);
  }
}

void Scale_capable_particles::Move_Entry(const uint32_t from, const uint32_t to) {
  Particles::Move_Entry(from, to);
  scale[to] = scale[from];
}

One_axis_of_rotation_particles::One_axis_of_rotation_particles(
    const uint32_t minimumAge, const uint32_t maximumAge, std::unique_ptr<Colour_fn> colour,
    const std::vector<std::unique_ptr<Force>> &forces, const uint32_t capacity, Manager *manager,
    Scale_gradient scales, const float rateMinimum, const float rateRange)
    : Scale_capable_particles(minimumAge, maximumAge, std::move(colour), forces, capacity, manager,
                              std::move(scales)),
      rate(Capacity()),
      phase(Capacity()),
      rateMinimum(rateMinimum),
      rateRange(rateRange) {}

void One_axis_of_rotation_particles::Spawn(const Render_context &context, const Vec3<float> &position,
                                           const Vec3<float> &velocity, const float timeOffset) {
  if (Count() >= Capacity()) {
    return;
  }
  Draw_Rotation(Count());
  Scale_capable_particles::Spawn(context, position, velocity, timeOffset);
}

void One_axis_of_rotation_particles::Draw_Rotation(const uint32_t i) {
  rate[i] = rateMinimum + Random.rotation.Next_Float() * rateRange;
  // Phases in seconds: particles born together do not turn in step.
  phase[i] = Random.rotation.Next_Float() * 1000.0f;
}

void One_axis_of_rotation_particles::Move_Entry(const uint32_t from, const uint32_t to) {
  Scale_capable_particles::Move_Entry(from, to);
  rate[to] = rate[from];
  phase[to] = phase[from];
}

Two_axis_of_rotation_particles::Two_axis_of_rotation_particles(
    const uint32_t minimumAge, const uint32_t maximumAge, std::unique_ptr<Colour_fn> colour,
    const std::vector<std::unique_ptr<Force>> &forces, const uint32_t capacity, Manager *manager,
    Scale_gradient scales, const float rateMinimum, const float rateRange)
    : One_axis_of_rotation_particles(minimumAge, maximumAge, std::move(colour), forces, capacity, manager,
                                     std::move(scales), rateMinimum, rateRange),
      secondRate(Capacity()) {}

void Two_axis_of_rotation_particles::Draw_Rotation(const uint32_t i) {
  secondRate[i] = Rate_Minimum() + Random.rotation.Next_Float() * Rate_Range();
  rate[i] = Rate_Minimum() + Random.rotation.Next_Float() * Rate_Range();
  phase[i] = Random.rotation.Next_Float() * 1000.0f;
}

void Two_axis_of_rotation_particles::Move_Entry(const uint32_t from, const uint32_t to) {
  One_axis_of_rotation_particles::Move_Entry(from, to);
  secondRate[to] = secondRate[from];
}

}  // namespace Particle_system
