#pragma once

#include "v/Rasteriser/DirectX_8/Colour.h"

struct Font_reference;

// The text state of the whole screen or of one view: the font text is drawn
// with, its scale and its colour.
struct Draw_state {
  // Forgets the font without touching its reference count.
  void Detach() { font = nullptr; }
  // Pixels down from one line to the next; 0 without a font.
  float Line_Advance_Y() const;
  float Line_Advance_X() const;

  // Borrowed from the font manager.
  Font_reference *font = nullptr;
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  Colour colour = Colour::White;
};
