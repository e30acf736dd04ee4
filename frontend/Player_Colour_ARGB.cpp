/*
 * Looks up a player's colour and forces its alpha to opaque, plain or made readable for text.
 */
#include "frontend/Player_Colour_ARGB.h"

#include "clientserver/Player_Colour_Table.h"

uint32_t Player_Colour_ARGB(const int32_t colourIndex) {
  // The table's last entry is left out: its index gives entry 0.
  const bool inTable = colourIndex >= 0 && colourIndex < PLAYER_COLOUR_COUNT - 1;
  return 0xFF000000u | Player_Colour_Table[inTable ? colourIndex : 0];
}

uint32_t Player_Name_ARGB(const int32_t colourIndex) {
  return 0xFF000000u | Readable_Player_Colour(Player_Colour_ARGB(colourIndex));
}
