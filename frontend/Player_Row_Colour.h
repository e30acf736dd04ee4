#pragma once

#include <cstdint>

// Opaque white: a player who has chosen no colour.
constexpr uint32_t NO_COLOUR_ARGB = 0xFFFFFFFF;

// The colour a player's name is listed in: his colour's opaque ARGB value,
// or white for a player without a colour (index -1).
uint32_t Player_Row_Colour(int32_t colourIndex);
