/*
 * Keeps the particles of one system in parallel arrays and adds, ages, moves and removes them.
 * Both forms of Add put new entries behind the last live one through Spawn_Run and then raise the
 * count; Integrate ages and moves them all, removes the expired through Kill, and then lets the
 * colour function and the forces work on the survivors. The subclasses add arrays for scale and
 * rotation by overriding Spawn_Run, Integrate, Move_Entry or Draw_Rotations. The count ties these
 * together: registration with the manager happens as it leaves 0, unregistration as it returns
 * there.
 */
#include "v/Particle_system/Particles.h"

#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Force.h"
#include "v/Particle_system/Manager.h"
#include "v/Particle_system/Random_generators.h"

#include <algorithm>

namespace Particle_system {

namespace {

// Spinning particles whose rotation draws are made together.
constexpr uint32_t ROTATIONS_PER_DRAW = 64;

// One axis of n particles moved for the time given.
void Move(float *const positions, const float *const velocities, const float seconds, const uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    positions[i] += seconds * velocities[i];
  }
}

}  // namespace

// The other arrays and the capacity take their size from positionX, so it must stay the first of
// them to be initialised.
Particles::Particles(float, const float maximumAge, std::unique_ptr<Colour_fn> colour,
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
      maximumAge(maximumAge) {
  this->forces.reserve(forces.size());
  // Cloning gives the store its own forces, so the caller's list may go away afterwards.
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
    // The accumulator runs on from one replacement to the next: at 7, a draw of 5 makes it 12, and
    // with 5 particles entry 12 % 5 = 2 goes. Kill then moves entry 4 into 2, and the new particle
    // is written at 4.
    replacementAccumulator += Random.replacement.Next();
    Kill(replacementAccumulator % count);
  } else if (count == 0) {
    if (Get_Owner() != nullptr) {
      Get_Owner()->Register_Running(*this);
    }
  }
  // Spawn writes at index count, so the count may only go up afterwards.
  Spawn(context, position, velocity, timeOffset);
  ++count;
}

void Particles::Add(const Render_context &context, const std::span<const Birth> births) {
  size_t next = 0;
  while (next < births.size()) {
    // With room for 2 and 5 births, the first 2 are spawned as one run, and the other 3 come
    // through here, each replacing a particle.
    if (count == capacity) {
      const Birth &birth = births[next++];
      Add(context, birth.position, birth.velocity, birth.timeOffset);
      continue;
    }
    if (count == 0 && Get_Owner() != nullptr) {
      Get_Owner()->Register_Running(*this);
    }
    const size_t run = std::min<size_t>(capacity - count, births.size() - next);
    Spawn_Run(context, births.subspan(next, run));
    count += static_cast<uint32_t>(run);
    next += run;
  }
}

void Particles::Release_Particles() {
  if (count > 0) {
    count = 0;
    Leave_Running_Set();
  }
}

// Keeps the live entries contiguous but not in order: with 5 particles, killing entry 1 copies
// entry 4 into it and leaves 4. An index past the end is ignored, and killing the last entry
// merely copies it onto itself.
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
  const Birth birth{position, velocity, timeOffset};
  // Goes through the virtual Spawn_Run, so a subclass's own arrays are filled for a single
  // particle too.
  Spawn_Run(context, {&birth, 1});
}

void Particles::Spawn_Run(const Render_context &context, const std::span<const Birth> births) {
  const uint32_t first = count;
  // Births beyond the free room are dropped here; Add never passes more than fit.
  const auto n = static_cast<uint32_t>(std::min<size_t>(births.size(), capacity - count));
  for (uint32_t k = 0; k < n; ++k) {
    const Birth &birth = births[k];
    const uint32_t i = first + k;
    const float o = birth.timeOffset;
    // Born 0.02 s ago at 5 units a second, a particle starts 0.1 units along its way.
    positionX[i] = birth.position.x + o * birth.velocity.x;
    positionY[i] = birth.position.y + o * birth.velocity.y;
    positionZ[i] = birth.position.z + o * birth.velocity.z;
    velocityX[i] = birth.velocity.x;
    velocityY[i] = birth.velocity.y;
    velocityZ[i] = birth.velocity.z;
    age[i] = o;
  }
  // A new particle's age is its time offset, the key of its first colour.
  colourFn->Colours_At(std::span<const float>(age.Data() + first, n), colour.Data() + first, context);
}

void Particles::Integrate(const Render_context &context, const float seconds) {
  // Every particle ages and moves, then the ones past the maximum age go:
  // the first loops have no branches and run four particles at a time.
  const uint32_t n = count;
  float *const ages = age.Data();
  for (uint32_t i = 0; i < n; ++i) {
    ages[i] += seconds;
  }
  Move(positionX.Data(), velocityX.Data(), seconds, n);
  Move(positionY.Data(), velocityY.Data(), seconds, n);
  Move(positionZ.Data(), velocityZ.Data(), seconds, n);
  uint32_t i = 0;
  // Compares with count, not n, because Kill lowers it. A particle exactly at the maximum age
  // stays. When the last one goes, Kill unregisters the store from within this call, so whoever
  // walks the running set must allow for that.
  while (i < count) {
    if (ages[i] > maximumAge) {
      // The last particle moves into i, which is looked at again.
      Kill(i);
    } else {
      ++i;
    }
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

// Each subclass overrides this to call its base and then copy its own arrays; an array left out
// would give the moved particle the dead one's value.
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

Scale_capable_particles::Scale_capable_particles(const float minimumAge, const float maximumAge,
                                                 std::unique_ptr<Colour_fn> colour,
                                                 const std::vector<std::unique_ptr<Force>> &forces,
                                                 const uint32_t capacity, Manager *manager, Scale_gradient scales)
    : Particles(minimumAge, maximumAge, std::move(colour), forces, capacity, manager),
      scale(Capacity()),
      scales(std::move(scales)) {}

void Scale_capable_particles::Integrate(const Render_context &context, const float seconds) {
  Particles::Integrate(context, seconds);
  // Runs after the base has removed the expired, so ages and indices are final. New particles get
  // their scale here and not at spawn, so a store has to be integrated before it is drawn.
  scales.At_Each(age.Data(), scale.Data(), Count());
}

void Scale_capable_particles::Move_Entry(const uint32_t from, const uint32_t to) {
  Particles::Move_Entry(from, to);
  scale[to] = scale[from];
}

One_axis_of_rotation_particles::One_axis_of_rotation_particles(
    const float minimumAge, const float maximumAge, std::unique_ptr<Colour_fn> colour,
    const std::vector<std::unique_ptr<Force>> &forces, const uint32_t capacity, Manager *manager,
    Scale_gradient scales, const float rateMinimum, const float rateRange)
    : Scale_capable_particles(minimumAge, maximumAge, std::move(colour), forces, capacity, manager,
                              std::move(scales)),
      rate(Capacity()),
      phase(Capacity()),
      rateMinimum(rateMinimum),
      rateRange(rateRange) {}

void One_axis_of_rotation_particles::Spawn_Run(const Render_context &context, const std::span<const Birth> births) {
  // The same limit as in the base, applied first so that no rotation numbers are drawn for births
  // that find no room.
  const auto n = static_cast<uint32_t>(std::min<size_t>(births.size(), Capacity() - Count()));
  Draw_Rotations(Count(), n);
  Scale_capable_particles::Spawn_Run(context, births.first(n));
}

void One_axis_of_rotation_particles::Draw_Rotations(const uint32_t first, const uint32_t n) {
  float draws[2 * ROTATIONS_PER_DRAW];
  // 150 particles are handled as runs of 64, 64 and 22, which keeps the buffer on the stack at a
  // fixed size.
  for (uint32_t start = first; start < first + n; start += ROTATIONS_PER_DRAW) {
    const uint32_t run = std::min(ROTATIONS_PER_DRAW, first + n - start);
    Random.rotation.Next_Floats(draws, 2 * run);
    for (uint32_t k = 0; k < run; ++k) {
      // Each particle uses two neighbouring draws, rate then phase. With a minimum of 0.5 and a
      // range of 2, a draw of 0.25 gives a rate of 1.
      rate[start + k] = rateMinimum + draws[2 * k] * rateRange;
      // Phases in seconds: particles born together do not turn in step.
      phase[start + k] = draws[2 * k + 1] * 1000.0f;
    }
  }
}

void One_axis_of_rotation_particles::Move_Entry(const uint32_t from, const uint32_t to) {
  Scale_capable_particles::Move_Entry(from, to);
  rate[to] = rate[from];
  phase[to] = phase[from];
}

Two_axis_of_rotation_particles::Two_axis_of_rotation_particles(
    const float minimumAge, const float maximumAge, std::unique_ptr<Colour_fn> colour,
    const std::vector<std::unique_ptr<Force>> &forces, const uint32_t capacity, Manager *manager,
    Scale_gradient scales, const float rateMinimum, const float rateRange)
    : One_axis_of_rotation_particles(minimumAge, maximumAge, std::move(colour), forces, capacity, manager,
                                     std::move(scales), rateMinimum, rateRange),
      secondRate(Capacity()) {}

void Two_axis_of_rotation_particles::Draw_Rotations(const uint32_t first, const uint32_t n) {
  float draws[3 * ROTATIONS_PER_DRAW];
  for (uint32_t start = first; start < first + n; start += ROTATIONS_PER_DRAW) {
    const uint32_t run = std::min(ROTATIONS_PER_DRAW, first + n - start);
    Random.rotation.Next_Floats(draws, 3 * run);
    for (uint32_t k = 0; k < run; ++k) {
      // Replaces the one-axis version rather than adding to it: three draws a particle, the second
      // rate first. Both rates share the same minimum and range.
      secondRate[start + k] = Rate_Minimum() + draws[3 * k] * Rate_Range();
      rate[start + k] = Rate_Minimum() + draws[3 * k + 1] * Rate_Range();
      phase[start + k] = draws[3 * k + 2] * 1000.0f;
    }
  }
}

void Two_axis_of_rotation_particles::Move_Entry(const uint32_t from, const uint32_t to) {
  One_axis_of_rotation_particles::Move_Entry(from, to);
  secondRate[to] = secondRate[from];
}

}  // namespace Particle_system
