#pragma once

#include "core/Integer_Types.h"

// For reading the colour masks of pixel formats.

// The number of set bits.
uInt32 Count_Bits(uInt32 v);
// The index of the lowest set bit; 0 for 0 as for 1.
uInt32 Lowest_Set_Bit(uInt32 v);
