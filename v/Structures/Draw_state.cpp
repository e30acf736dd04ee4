/*
 * Gives the font's line advances multiplied by the text scale, or 0 while no font is set.
 */
#include "v/Structures/Draw_state.h"

#include "v/Font_System/Font_reference.h"

float Draw_state::Line_Advance_Y() const {
  return font != nullptr ? scale_y * static_cast<float>(font->font->Line_Height()) : 0.0f;
}

float Draw_state::Line_Advance_X() const {
  return font != nullptr ? scale_x * static_cast<float>(font->font->Line_Advance_X()) : 0.0f;
}
