/*
 * Answers bit questions with the standard library's bit functions.
 */
#include "core/Bit_Helpers.h"

#include <bit>

uInt32 Count_Bits(const uInt32 v) { return static_cast<uInt32>(std::popcount(v)); }

// countr_zero gives the full bit width for 0, hence the separate case.
uInt32 Lowest_Set_Bit(const uInt32 v) { return v == 0 ? 0 : static_cast<uInt32>(std::countr_zero(v)); }
