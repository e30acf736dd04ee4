#include "sound/Ambient_Sounds.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The wait, in frames, is five times upper mod r for a draw below the upper
// bound, r mod upper otherwise, and never below five times the lower bound.
TEST(Ambient_Sounds, TheWaitFollowsTheDrawWithinTheBounds) {
  struct Case {
    uint32_t r;
    int32_t lower;
    int32_t upper;
    int32_t frames;
  };
  const Case cases[] = {
      {39, 20, 40, 100},     // r below upper: 40 mod 39 is 1, raised to the lower bound
      {17, 2, 40, 30},       // 40 mod 17
      {40, 0, 40, 0},        // r at upper: 40 mod 40
      {107, 20, 40, 135},    // 107 mod 40 is 27
      {100, 20, 40, 100},    // 100 mod 40 is exactly the lower bound
      {99, 20, 40, 100},     // 19, one below it
      {0, 20, 40, 100},      // a draw of 0 would divide by zero
      {12345, 20, 0, 100},   // so would an upper bound of 0
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Ambient_Sounds::Next_Countdown(c.r, c.lower, c.upper), c.frames) << c.r << " " << c.upper;
  }
}

}  // namespace
