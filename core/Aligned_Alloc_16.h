#pragma once

#include <cstddef>

// Blocks on 16-byte boundaries for the arrays that the vector kernels work
// through. Null when the heap has no room (or the size cannot be rounded up).
void *Aligned_Alloc_16(std::size_t size);
// Gives back a block of Aligned_Alloc_16; null is ignored.
void Aligned_Free(void *block);
