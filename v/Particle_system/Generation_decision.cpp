#include "v/Particle_system/Generation_decision.h"

#include "v/Particle_system/Particles.h"
#include "v/Particle_system/State_generator.h"
#include "v/Structures/Render_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace Particle_system {

namespace {

// Births handed to the store together: a frame's emissions in a few runs.
constexpr size_t BIRTHS_PER_RUN = 64;

// Emissions due after elapsed seconds, to the nearest whole number (ties to
// even). Time running backwards or not at all gives none; a count past what
// 32 bits hold is held there, far above any frame's cap.
uint32_t Emissions_Due(const float elapsed, const float interval) {
  const float due = std::nearbyint(elapsed / interval);
  if (!(due > 0.0f)) {
    return 0;
  }
  if (due >= 4294967296.0f) {
    return UINT32_MAX;
  }
  return static_cast<uint32_t>(due);
}

}  // namespace

Generation_decision::Generation_decision(const int32_t detailLevel, std::vector<Threshold_condition> conditions)
    : detailLevel(detailLevel), conditions(std::move(conditions)) {}

Generation_decision::Generation_decision(const Generation_decision &other)
    : Prototype<Generation_decision>(other), detailLevel(other.detailLevel) {
  conditions.reserve(other.conditions.size());
  for (const Threshold_condition &condition : other.conditions) {
    conditions.push_back({condition.force->Clone(), condition.threshold});
  }
}

void Generation_decision::Begin_Pass(const uint32_t passTag) {
  // The first pass ever follows none, whatever its tag.
  continuous = rendered && passTag == lastFrame + 1;
  rendered = true;
  lastFrame = passTag;
}

Interval_decision::Interval_decision(const int32_t detailLevel, std::vector<Threshold_condition> conditions,
                                     const float interval)
    : Generation_decision(detailLevel, std::move(conditions)), interval(interval) {}

Interval_decision::Interval_decision(const Interval_decision &other)
    : Generation_decision(other), interval(other.interval) {}

std::unique_ptr<Generation_decision> Interval_decision::Clone() const {
  return std::unique_ptr<Generation_decision>(new Interval_decision(*this));
}

void Interval_decision::Emit(const Render_context &context, const Matrix3x4_template<float> &world,
                             Particles &store, State_generator &states) {
  const float now = static_cast<float>(context.time) * 0.001f;
  const Vec3<float> here = {world.m[0][3], world.m[1][3], world.m[2][3]};
  const Vec3<float> from = lastPosition;
  lastPosition = here;
  if (!Is_Continuous()) {
    lastTime = now;
    return;
  }
  const float elapsed = now - lastTime;
  uint32_t n = Emissions_Due(elapsed, interval);
  // Too little time for one emission: the time keeps adding up until more
  // than half an interval has passed.
  if (n == 0) {
    return;
  }
  // The step spreads the uncapped count over the move, so a capped frame
  // covers only the start of the path.
  const float share = 1.0f / static_cast<float>(n);
  const Vec3<float> step = {(here.x - from.x) * share, (here.y - from.y) * share, (here.z - from.z) * share};
  n = std::min(n, MAXIMUM_PER_FRAME);
  const float timeStep = elapsed / static_cast<float>(n);
  Matrix3x4_template<float> at = world;
  Vec3<float> emission = from;
  // Handed to the store a run at a time; the store's draws and the state
  // generator's come from sequences of their own, so the order is kept.
  std::array<Particles::Birth, BIRTHS_PER_RUN> births;
  uint32_t held = 0;
  for (uint32_t k = 0; k < n; ++k) {
    emission = {emission.x + step.x, emission.y + step.y, emission.z + step.z};
    at.m[0][3] = emission.x;
    at.m[1][3] = emission.y;
    at.m[2][3] = emission.z;
    Particles::Birth &birth = births[held++];
    states.Generate(at, birth.position, birth.velocity);
    birth.timeOffset = static_cast<float>(k) * timeStep;
    if (held == births.size() || k + 1 == n) {
      store.Add(context, std::span<const Particles::Birth>(births.data(), held));
      held = 0;
    }
  }
  lastTime = now;
}

Probability_decision::Probability_decision(const int32_t detailLevel, std::vector<Threshold_condition> conditions,
                                           const int32_t count, const float probability)
    : Generation_decision(detailLevel, std::move(conditions)), count(count), probability(probability) {}

std::unique_ptr<Generation_decision> Probability_decision::Clone() const {
  return std::unique_ptr<Generation_decision>(new Probability_decision(*this));
}

void Probability_decision::Emit(const Render_context &, const Matrix3x4_template<float> &, Particles &,
                                State_generator &) {}

}  // namespace Particle_system
