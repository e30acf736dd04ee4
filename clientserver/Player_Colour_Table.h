#pragma once

#include <cstdint>

// The players' colours (0x00RRGGBB) by colour index. There are nine entries
// for eight players: index 8 repeats index 0, the colour of objects without
// a controller.
inline constexpr int32_t PLAYER_COLOUR_COUNT = 9;
inline constexpr uint32_t Player_Colour_Table[PLAYER_COLOUR_COUNT] = {
    0xA76F6F, 0x3030AE, 0xD1D319, 0xD52121, 0x49BC49, 0xB446B2, 0xFF5F03, 0x078B8D, 0xA76F6F,
};
// The neutral player's objects.
inline constexpr uint32_t Player_Colour_Grey = 0x202020;
