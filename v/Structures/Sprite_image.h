#pragma once

#include "v/Structures/Sprite_piece.h"

// A placed image: its size in pixels and the pieces it was cut into.
struct Sprite_image {
  uint32_t width = 0;
  uint32_t height = 0;
  const Sprite_piece *first_piece = nullptr;
};
