#pragma once

#include <cstddef>

// An index into a list of count > 0 entries, drawn from one step of the
// linear congruential generator seeded with the millisecond tick count: two
// picks in the same millisecond choose the same entry.
size_t Tick_Seeded_Pick(size_t count);
