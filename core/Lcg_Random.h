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
    state = state * MULTIPLIER + INCREMENT;
    return state;
  }

  // Advances and returns the low 23 bits of the new state as a fraction:
  // one of 2^23 equally spaced values in [0, 1), never 1.
  constexpr float Next_Float() { return Fraction(Next()); }

  // The next n fractions, as n calls of Next_Float give them, leaving the
  // same state. Four states at a time are reached straight from the one
  // before them, so the draws do not wait on each other.
  constexpr void Next_Floats(float *const out, const uInt32 n) {
    uInt32 i = 0;
    for (; i + 4 <= n; i += 4) {
      const uInt32 s = state;
      out[i] = Fraction(s * MULTIPLIER + INCREMENT);
      out[i + 1] = Fraction(s * MULTIPLIER_2 + INCREMENT_2);
      out[i + 2] = Fraction(s * MULTIPLIER_3 + INCREMENT_3);
      state = s * MULTIPLIER_4 + INCREMENT_4;
      out[i + 3] = Fraction(state);
    }
    for (; i < n; ++i) {
      out[i] = Next_Float();
    }
  }

 private:
  static constexpr uInt32 MULTIPLIER = 1664525u;
  static constexpr uInt32 INCREMENT = 1013904223u;
  // Two, three and four steps at once.
  static constexpr uInt32 MULTIPLIER_2 = MULTIPLIER * MULTIPLIER;
  static constexpr uInt32 INCREMENT_2 = MULTIPLIER * INCREMENT + INCREMENT;
  static constexpr uInt32 MULTIPLIER_3 = MULTIPLIER * MULTIPLIER_2;
  static constexpr uInt32 INCREMENT_3 = MULTIPLIER * INCREMENT_2 + INCREMENT;
  static constexpr uInt32 MULTIPLIER_4 = MULTIPLIER * MULTIPLIER_3;
  static constexpr uInt32 INCREMENT_4 = MULTIPLIER * INCREMENT_3 + INCREMENT;

  static constexpr float Fraction(const uInt32 value) {
    return std::bit_cast<float>((value & 0x7FFFFFu) | 0x3F800000u) - 1.0f;
  }

  uInt32 state = 0;
};

// The seed of the game rules' generator at every start, so that a run's
// random draws repeat for the same order of calls.
inline constexpr uInt32 GLOBAL_RANDOM_SEED = 123459876;

// The generator of the game rules (equations, finders, choices of new
// objects, computer players). Main thread only; nothing reseeds it.
extern Lcg_Random Global_Random;
