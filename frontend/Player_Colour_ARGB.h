#pragma once

#include <cstdint>

// The opaque ARGB colour of a player colour index. Index 8 and any index
// outside the table (a peer's report is outside input) give the first
// entry.
uint32_t Player_Colour_ARGB(int32_t colourIndex);
// The same colour as a player's name is written in it, lifted where it is
// too dark to read over the game's panels.
uint32_t Player_Name_ARGB(int32_t colourIndex);
