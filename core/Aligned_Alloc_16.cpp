#include "core/Aligned_Alloc_16.h"

#include <cstdlib>

namespace {

constexpr std::size_t ALIGNMENT = 16;

}  // namespace

void *Aligned_Alloc_16(const std::size_t size) {
  // aligned_alloc wants a whole number of alignments, and an empty request
  // still gets a block of its own.
  if (size > static_cast<std::size_t>(-1) - ALIGNMENT) {
    return nullptr;
  }
  const std::size_t rounded = size == 0 ? ALIGNMENT : (size + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
  return std::aligned_alloc(ALIGNMENT, rounded);
}

void Aligned_Free(void *const block) { std::free(block); }
