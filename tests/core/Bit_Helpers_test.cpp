/*
 * Checks the number of set bits and the index of the lowest one.
 */
#include "core/Bit_Helpers.h"

#include <gtest/gtest.h>

namespace bit_helpers_test {

TEST(Bit_Helpers, CountAndLowestBit) {
  struct Case {
    uInt32 v;
    uInt32 count;
    uInt32 lowest;
  };
  const Case cases[] = {
      {0x00000000, 0, 0}, {0x00000001, 1, 0},  {0x00FF00FF, 16, 0}, {0x0000F800, 5, 11},
      {0x000007E0, 6, 5}, {0x80000000, 1, 31}, {0xFFFFFFFF, 32, 0},
  };
  // Zero and odd values both give a lowest bit of 0, so that result alone does not prove a set
  // bit.
  for (const Case &c : cases) {
    EXPECT_EQ(Count_Bits(c.v), c.count) << std::hex << c.v;
    EXPECT_EQ(Lowest_Set_Bit(c.v), c.lowest) << std::hex << c.v;
  }
}

}  // namespace bit_helpers_test
