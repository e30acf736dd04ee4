/*
 * Checks that the tick count runs on without large jumps and that a replacement clock is used
 * until null restores the built-in one.
 */
#include "platform/Tick_Count.h"

#include <gtest/gtest.h>

namespace tick_count_test {

namespace {

uint32_t Fixed_Clock() { return 123456u; }

TEST(GetTickCount, IsMonotonicAndTakesATestClock) {
  const uint32_t first = platform::GetTickCount();
  // The unsigned difference stays right even if the count wraps to zero between the calls.
  EXPECT_LE(platform::GetTickCount() - first, 1000u);
  EXPECT_EQ(platform::Set_Tick_Source(Fixed_Clock), nullptr);
  EXPECT_EQ(platform::GetTickCount(), 123456u);
  EXPECT_EQ(platform::Set_Tick_Source(nullptr), Fixed_Clock);
  EXPECT_NE(platform::GetTickCount(), 123456u);
}

}  // namespace

}  // namespace tick_count_test
