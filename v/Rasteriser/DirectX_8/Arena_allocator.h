#pragma once

#include <cstddef>
#include <cstdint>

// Bump allocation over blocks of 512 KiB for the engine's many small,
// long-lived pieces (mesh and animation data, large point arrays). A block
// goes back to the heap once every allocation made from it is freed; new
// allocations always come from the newest block. Requests above 100 KiB go
// straight to the heap. Main thread only.
class Arena_allocator {
 public:
  static constexpr size_t BLOCK_SIZE = 0x80000;
  static constexpr size_t LARGEST_BLOCK_REQUEST = 102400;

  // Made on first use and kept for the life of the program.
  static Arena_allocator &Instance();

  Arena_allocator() = default;
  ~Arena_allocator();
  Arena_allocator(const Arena_allocator &) = delete;
  Arena_allocator &operator=(const Arena_allocator &) = delete;

  // Null when the heap cannot supply the memory.
  void *Allocate(size_t bytes);
  // The address is a multiple of 16.
  void *Allocate_Padded(size_t bytes);
  // Takes any address that the two operations above returned; null is ignored.
  void Free(void *address);

  int32_t Block_Count() const;

 private:
  struct Block {
    Block *next = nullptr;
    // 1 while the block exists, plus one per live allocation.
    int32_t useCount = 1;
    uint8_t *base = nullptr;
    uint8_t *end = nullptr;
    uint8_t *bump = nullptr;
  };

  Block *Add_Block();
  void Release_Block(Block *block);
  Block *Find_Block(const uint8_t *address) const;

  Block *newest = nullptr;
};

// Gives back a block of the arena singleton or of Aligned_Alloc_16; null is
// ignored.
void Aligned_Pool_Free(void *block);
