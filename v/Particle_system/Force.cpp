/*
 * Changes particle velocities in place, one pass over the store per force and frame. Gravity adds
 * to y while Wind overwrites x and z, so those two can run in either order. The other two forces
 * leave the store alone and only carry their strength.
 */
#include "v/Particle_system/Force.h"

#include "core/Noise_Table.h"
#include "v/Particle_system/Particles.h"
#include "v/Structures/Render_context.h"

#include <array>
#include <utility>

namespace Particle_system {

namespace {

// Three octaves: frequency and weight.
constexpr std::array<std::pair<float, float>, 3> OCTAVES = {{{0.5f, 2.0f}, {1.0f, 1.0f}, {2.0f, 0.5f}}};

// The weights add up to 3.5 and the sum is not scaled back, so the result can reach 3.5 times the
// range of a single sample. The slowest octave counts most.
float Octave_noise(const float a, const float b, const float c) {
  float sum = 0.0f;
  for (const auto &[frequency, weight] : OCTAVES) {
    sum += weight * Value_Noise_3D({frequency * a, frequency * b, frequency * c});
  }
  return sum;
}

}  // namespace

float Force::Value(const Vec3<float> &) const { return 0.0f; }

std::unique_ptr<Force> Gravity::Clone() const { return std::make_unique<Gravity>(*this); }

void Gravity::Apply(Particles &store, const float seconds, const Render_context &) const {
  // With a strength of -10 and a frame of 0.02 seconds, each y velocity changes by -0.2.
  const float change = Strength() * seconds;
  for (uint32_t i = 0; i < store.Count(); ++i) {
    store.velocityY[i] += change;
  }
}

float Gravity::Value(const Vec3<float> &) const { return Strength(); }

const float Wind::BASE_X = 8.0f;
const float Wind::BASE_Z = 15.0f;

std::unique_ptr<Force> Wind::Clone() const { return std::make_unique<Wind>(*this); }

void Wind::Apply(Particles &store, const float seconds, const Render_context &context) const {
  // The noise field drifts with the wind, a twentieth of its speed a second.
  const float t = static_cast<float>(context.time) * 0.001f;
  // The drift is 0.4 units a second in x and 0.75 in z; after 10 seconds the sample point has
  // moved by 4 and 7.5.
  const float driftX = BASE_X * 0.05f * t;
  const float driftZ = BASE_Z * 0.05f * t;
  for (uint32_t i = 0; i < store.Count(); ++i) {
    const float a = store.positionX[i] + driftX;
    const float b = store.positionY[i] + t;
    const float c = store.positionZ[i] + driftZ;
    const float gustX = Octave_noise(a, b, c);
    // Swapped and shrunken coordinates sample another part of the noise, so z gusts do not simply
    // copy the x gusts and vary more slowly across space.
    const float gustZ = Octave_noise(0.06f * c, -0.04f * a, 0.05f * b);
    store.velocityX[i] = Strength() * (BASE_X + 30.0f * gustX) * seconds;
    store.velocityZ[i] = Strength() * (BASE_Z + 30.0f * gustZ) * seconds;
  }
}

std::unique_ptr<Force> Resistance::Clone() const { return std::make_unique<Resistance>(*this); }

void Resistance::Apply(Particles &, float, const Render_context &) const {}

std::unique_ptr<Force> Attractor::Clone() const { return std::make_unique<Attractor>(*this); }

void Attractor::Apply(Particles &, float, const Render_context &) const {}

}  // namespace Particle_system
