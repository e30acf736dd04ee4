#pragma once

#include "core/Integer_Types.h"

#include <bit>

// The one random generator type: a 32-bit linear congruential generator
// whose whole sequence follows from its seed. Plain state, embedded by value
// in its users; not to be shared between threads.
class Lcg_Random {
 public:
  constexpr Lcg_Random() = default;
  constexpr explicit Lcg_Random(const uInt32 seed) : state(seed) {}

  constexpr Lcg_Random &Set_Seed(const uInt32 value) {
    state = value;
    return *this;
  }

  // Advances and returns the new state.
  constexpr uInt32 Next() {
    state = state * 1664525u + 1013904223u;
    return state;
  }

  // Advances and returns the low 23 bits of the new state as a fraction:
  // one of 2^23 equally spaced values in [0, 1), never 1.
  constexpr float Next_Float() {
    const uInt32 oneToTwo = (Next() & 0x7FFFFFu) | 0x3F800000u;
    return std::bit_cast<float>(oneToTwo) - 1.0f;
  }

 private:
  uInt32 state = 0;
};

// The seed of the game rules' generator at every start, so that a run's
// random draws repeat for the same order of calls.
inline constexpr uInt32 GLOBAL_RANDOM_SEED = 123459876;

// The generator of the game rules (equations, finders, choices of new
// objects, computer players). Main thread only; nothing reseeds it.
extern Lcg_Random Global_Random;
