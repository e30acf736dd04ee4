/*
 * Hands out memory by moving a bump pointer through large heap blocks kept in a linked list,
 * newest first. Freed bytes are not reused one by one: Free finds the block by address range and
 * lowers its count, and the whole block goes back once no allocation is left in it. An address in
 * no block is taken to come from the aligned heap, which is how large requests are returned.
 */
#include "v/Rasteriser/DirectX_8/Arena_allocator.h"

#include "core/Aligned_Alloc_16.h"

#include <new>

namespace {

// The arena and the vector kernels share one aligned heap, so a block from
// either can be handed to Aligned_Pool_Free.
void *Heap_Allocate_Aligned(const size_t bytes) { return Aligned_Alloc_16(bytes); }

void Heap_Free_Aligned(void *address) { Aligned_Free(address); }

}  // namespace

Arena_allocator &Arena_allocator::Instance() {
  // Never destroyed: engine data may be freed during static destruction.
  static Arena_allocator *const instance = new Arena_allocator();
  return *instance;
}

Arena_allocator::~Arena_allocator() {
  while (newest != nullptr) {
    Block *const next = newest->next;
    Heap_Free_Aligned(newest->base);
    delete newest;
    newest = next;
  }
}

void *Arena_allocator::Allocate(size_t bytes) {
  if (bytes > LARGEST_BLOCK_REQUEST) {
    return Heap_Allocate_Aligned(bytes);
  }
  // A zero-byte allocation would sit at the bump pointer, outside the range
  // that Free recognises as the block's, and be handed to the heap there.
  if (bytes == 0) {
    bytes = 1;
  }
  Block *block = newest;
  // The test is >= so the bump pointer stays below the end: with 64 bytes left, a request for 64
  // opens a new block. The tail of the old block is then left unused.
  if (block == nullptr || block->bump == nullptr || bytes >= static_cast<size_t>(block->end - block->bump)) {
    block = Add_Block();
    if (block == nullptr) {
      return nullptr;
    }
  }
  block->useCount++;
  uint8_t *const address = block->bump;
  block->bump += bytes;
  return address;
}

void *Arena_allocator::Allocate_Padded(const size_t bytes) {
  if (bytes > LARGEST_BLOCK_REQUEST) {
    return Heap_Allocate_Aligned(bytes);
  }
  // Rounding up moves the address by at most 15, which the extra bytes cover: 0x1005 becomes
  // 0x1010.
  void *const raw = Allocate(bytes + 15);
  if (raw == nullptr) {
    return nullptr;
  }
  const uintptr_t address = reinterpret_cast<uintptr_t>(raw);
  return reinterpret_cast<void *>((address + 15) & ~static_cast<uintptr_t>(15));
}

void Arena_allocator::Free(void *address) {
  Block *const block = Find_Block(static_cast<const uint8_t *>(address));
  if (block == nullptr) {
    Heap_Free_Aligned(address);
    return;
  }
  block->useCount--;
  // The block's own count of 1 is what remains, so no allocation is live. This applies to the
  // newest block too; the one before it then serves requests again.
  if (block->useCount == 1) {
    Release_Block(block);
  }
}

int32_t Arena_allocator::Block_Count() const {
  int32_t count = 0;
  for (const Block *block = newest; block != nullptr; block = block->next) {
    count++;
  }
  return count;
}

Arena_allocator::Block *Arena_allocator::Add_Block() {
  uint8_t *const memory = static_cast<uint8_t *>(Heap_Allocate_Aligned(BLOCK_SIZE));
  if (memory == nullptr) {
    return nullptr;
  }
  Block *const block = new (std::nothrow) Block();
  if (block == nullptr) {
    Heap_Free_Aligned(memory);
    return nullptr;
  }
  block->base = memory;
  block->end = memory + BLOCK_SIZE;
  block->bump = memory;
  block->next = newest;
  newest = block;
  return block;
}

void Arena_allocator::Release_Block(Block *block) {
  Block **link = &newest;
  while (*link != block) {
    link = &(*link)->next;
  }
  *link = block->next;
  Heap_Free_Aligned(block->base);
  delete block;
}

Arena_allocator::Block *Arena_allocator::Find_Block(const uint8_t *address) const {
  // Compared as integers, because ordering pointers into separate blocks has no defined result.
  const uintptr_t where = reinterpret_cast<uintptr_t>(address);
  for (Block *block = newest; block != nullptr; block = block->next) {
    if (reinterpret_cast<uintptr_t>(block->base) <= where && where < reinterpret_cast<uintptr_t>(block->bump)) {
      return block;
    }
  }
  return nullptr;
}

void Aligned_Pool_Free(void *const block) { Arena_allocator::Instance().Free(block); }
