#include "v/Rasteriser/DirectX_8/Arena_allocator.h"

#include "core/Aligned_Alloc_16.h"

#include <gtest/gtest.h>

#include <cstring>

namespace arena_allocator_test {

namespace {

uintptr_t Address(const void *p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

TEST(Arena_allocator, ServesFromOneBlockUpToTheLargestBlockRequest) {
  Arena_allocator arena;
  void *const small = arena.Allocate(100);
  void *const largest = arena.Allocate(Arena_allocator::LARGEST_BLOCK_REQUEST);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(Address(largest), Address(small) + 100);
  EXPECT_EQ(arena.Block_Count(), 1);

  // One byte more goes to the heap and leaves the blocks alone.
  void *const heap = arena.Allocate(Arena_allocator::LARGEST_BLOCK_REQUEST + 1);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(Address(heap) % 16, 0u);
  std::memset(heap, 0xAB, Arena_allocator::LARGEST_BLOCK_REQUEST + 1);
  EXPECT_EQ(arena.Block_Count(), 1);
  arena.Free(heap);
  EXPECT_EQ(arena.Block_Count(), 1);

  arena.Free(small);
  EXPECT_EQ(arena.Block_Count(), 1);
  arena.Free(largest);
  EXPECT_EQ(arena.Block_Count(), 0);
}

TEST(Arena_allocator, ExactlyFillingTheRestOpensANewBlock) {
  Arena_allocator arena;
  const size_t chunk = 100000;
  void *first = arena.Allocate(chunk);
  size_t used = chunk;
  while (Arena_allocator::BLOCK_SIZE - used > chunk) {
    arena.Allocate(chunk);
    used += chunk;
  }
  const size_t rest = Arena_allocator::BLOCK_SIZE - used;
  ASSERT_LE(rest, Arena_allocator::LARGEST_BLOCK_REQUEST);
  void *const exact = arena.Allocate(rest);
  EXPECT_EQ(arena.Block_Count(), 2);
  EXPECT_NE(Address(exact), Address(first) + used);
  // The old block only empties out; allocations keep coming from the new one.
  void *const next = arena.Allocate(8);
  EXPECT_EQ(Address(next), Address(exact) + rest);
  EXPECT_EQ(arena.Block_Count(), 2);
}

TEST(Arena_allocator, PaddedAllocationsAreAlignedAndFreeable) {
  Arena_allocator arena;
  // Three bytes leave the bump pointer off any multiple of 16.
  ASSERT_NE(arena.Allocate(3), nullptr);
  for (const size_t size : {size_t{1}, size_t{16}, size_t{100}, Arena_allocator::LARGEST_BLOCK_REQUEST - 10,
                            Arena_allocator::LARGEST_BLOCK_REQUEST + 5}) {
    void *const p = arena.Allocate_Padded(size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Address(p) % 16, 0u) << size;
    std::memset(p, 0x5A, size);
    arena.Free(p);
  }
}

TEST(Arena_allocator, ZeroByteAllocationsComeBackToTheirBlock) {
  Arena_allocator arena;
  void *const a = arena.Allocate(0);
  void *const b = arena.Allocate(0);
  EXPECT_NE(a, b);
  arena.Free(a);
  arena.Free(b);
  EXPECT_EQ(arena.Block_Count(), 0);
  arena.Free(nullptr);
  // After the last block went, the next allocation makes a new one.
  EXPECT_NE(arena.Allocate(10), nullptr);
  EXPECT_EQ(arena.Block_Count(), 1);
}

TEST(Arena_allocator, PoolFreeTakesArenaAndAlignedHeapBlocks) {
  Arena_allocator &arena = Arena_allocator::Instance();
  const int32_t blocksBefore = arena.Block_Count();
  void *const pooled = arena.Allocate_Padded(64);
  ASSERT_NE(pooled, nullptr);
  const int32_t blocksWhileHeld = arena.Block_Count();
  EXPECT_GE(blocksWhileHeld, 1);

  // A block from the aligned heap is not the arena's and goes back to that heap;
  // the sanitizer would report a mismatched release otherwise.
  void *const aligned = Aligned_Alloc_16(48);
  ASSERT_NE(aligned, nullptr);
  Aligned_Pool_Free(aligned);
  EXPECT_EQ(arena.Block_Count(), blocksWhileHeld);

  Aligned_Pool_Free(pooled);
  EXPECT_EQ(arena.Block_Count(), blocksBefore);
  Aligned_Pool_Free(nullptr);
}

}  // namespace arena_allocator_test
