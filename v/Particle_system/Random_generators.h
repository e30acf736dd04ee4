#pragma once

#include "core/Lcg_Random.h"

namespace Particle_system {

// The particle effects' own random sequences, apart from the game rules'
// generator so that effects never change what the rules draw. Each starts
// from the same seed at every run and is never reseeded by the program.
struct Random_generators {
  static constexpr uInt32 SEED = 123459876;

  // Sphere and circle offsets.
  Lcg_Random position{SEED};
  // Direction and speed draws.
  Lcg_Random velocity{SEED};
  // Which particle a full store gives up.
  Lcg_Random replacement{SEED};
  // Rotation rates and phases of spinning particles.
  Lcg_Random rotation{SEED};

  // Back to the start of every sequence (for tests that count draws).
  void Reset() { *this = Random_generators{}; }
};

// Main thread only.
extern Random_generators Random;

}  // namespace Particle_system
