#include "frontend/Player_Row_Colour.h"

#include "frontend/Player_Colour_ARGB.h"

namespace {

// A player's colour index before he has chosen one.
constexpr int32_t NO_COLOUR = -1;

}  // namespace

uint32_t Player_Row_Colour(const int32_t colourIndex) {
  return colourIndex == NO_COLOUR ? NO_COLOUR_ARGB : Player_Name_ARGB(colourIndex);
}
