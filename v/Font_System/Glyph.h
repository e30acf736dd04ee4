#pragma once

#include "v/Structures/Sprite_image.h"
#include "v/Structures/Sprite_piece.h"

#include <cstdint>

// One character of a font: where its image lies in the font's atlas and how
// far the pen moves after it.
struct Glyph {
  Glyph() = default;
  // The image points at the glyph's own piece, so a copy would point back
  // into the original.
  Glyph(const Glyph &) = delete;
  Glyph &operator=(const Glyph &) = delete;

  bool Has_Image() const { return image.first_piece != nullptr; }

  // Empty (no piece) for a glyph drawn as nothing, such as the space.
  Sprite_image image;
  Sprite_piece piece;
  int32_t width = 0;
  int32_t height = 0;
  int32_t x_offset = 0;
  int32_t y_offset = 0;
  int32_t advance_x = 0;
  int32_t advance_y = 0;
};
