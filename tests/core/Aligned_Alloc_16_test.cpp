/*
 * Checks that blocks are aligned to 16 bytes and writable over the size asked for, that size 0
 * still yields a block, and that freeing null is accepted.
 */
#include "core/Aligned_Alloc_16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace aligned_alloc_16_test {

TEST(Aligned_Alloc_16, BlocksStartOnSixteenBytes) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{12}, std::size_t{17}, std::size_t{4096}}) {
    void *const block = Aligned_Alloc_16(size);
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
    // The whole requested size is usable.
    std::memset(block, 0x5A, size);
    Aligned_Free(block);
  }
  Aligned_Free(nullptr);
}

TEST(Aligned_Alloc_16, SizesThatCannotBeRoundedUpFail) {
  // The cast gives the largest size_t, whose next multiple of 16 does not fit.
  EXPECT_EQ(Aligned_Alloc_16(static_cast<std::size_t>(-1)), nullptr);
  EXPECT_EQ(Aligned_Alloc_16(static_cast<std::size_t>(-8)), nullptr);
}

}  // namespace aligned_alloc_16_test
