#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Vec3.h"
#include "v/Particle_system/Force.h"
#include "v/Particle_system/Prototype.h"

#include <cstdint>
#include <memory>
#include <vector>

struct Render_context;

namespace Particle_system {

class Particles;
class State_generator;

// A force paired with a threshold ("Greater_Than_Force"). Kept and copied
// with the decision; emission does not consult it.
struct Threshold_condition {
  std::unique_ptr<Force> force;
  float threshold = 0.0f;
};

// When and how often a generator emits. Each generator holds a copy of its
// own, whose run-time state follows that generator's frames.
class Generation_decision : public Prototype<Generation_decision> {
 public:
  Generation_decision(int32_t detailLevel, std::vector<Threshold_condition> conditions);

  // The generator rendered in this pass: the decision is continuous when the
  // pass directly follows the last one it was rendered in.
  void Begin_Pass(uint32_t passTag);
  // The generator was not drawn (its model lay outside the view): the next
  // pass starts a new run of frames.
  void Break_Continuity() { continuous = false; }

  // Emits this frame's particles into the store. The world matrix is the
  // generator's; its translation is where the generator is now.
  virtual void Emit(const Render_context &context, const Matrix3x4_template<float> &world, Particles &store,
                    State_generator &states) = 0;

  // A decision whose level is above the engine's detail option emits nothing.
  int32_t Detail_Level() const { return detailLevel; }
  const std::vector<Threshold_condition> &Conditions() const { return conditions; }
  bool Is_Continuous() const { return continuous; }
  uint32_t Last_Frame() const { return lastFrame; }

 protected:
  // A copy with the settings (each condition's force cloned) and cleared
  // run-time state.
  Generation_decision(const Generation_decision &other);

 private:
  int32_t detailLevel;
  std::vector<Threshold_condition> conditions;
  bool continuous = false;
  // Whether a pass has begun since the decision was made.
  bool rendered = false;
  uint32_t lastFrame = 0;
};

// Emits one particle per interval of elapsed time, spread evenly along the
// path the generator moved since the previous frame.
class Interval_decision : public Generation_decision {
 public:
  // Emission per generator and frame stops here, however long the frame.
  static constexpr uint32_t MAXIMUM_PER_FRAME = 500;

  // The interval is in seconds and must be positive (the reader refuses
  // others).
  Interval_decision(int32_t detailLevel, std::vector<Threshold_condition> conditions, float interval);

  std::unique_ptr<Generation_decision> Clone() const override;
  void Emit(const Render_context &context, const Matrix3x4_template<float> &world, Particles &store,
            State_generator &states) override;

  float Interval() const { return interval; }
  float Last_Time() const { return lastTime; }
  const Vec3<float> &Last_Position() const { return lastPosition; }

 private:
  Interval_decision(const Interval_decision &other);

  float interval;
  Vec3<float> lastPosition = {0.0f, 0.0f, 0.0f};
  float lastTime = 0.0f;
};

// Read and kept with its count and probability, but emits nothing: what the
// two numbers would mean was never settled, and guessing would make effects
// appear that no system file was written for.
class Probability_decision : public Generation_decision {
 public:
  Probability_decision(int32_t detailLevel, std::vector<Threshold_condition> conditions, int32_t count,
                       float probability);

  std::unique_ptr<Generation_decision> Clone() const override;
  void Emit(const Render_context &context, const Matrix3x4_template<float> &world, Particles &store,
            State_generator &states) override;

  int32_t Count() const { return count; }
  float Probability() const { return probability; }

 private:
  Probability_decision(const Probability_decision &other) = default;

  int32_t count;
  float probability;
};

}  // namespace Particle_system
