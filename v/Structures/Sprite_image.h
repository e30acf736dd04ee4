#pragma once

#include "v/Structures/Sprite_piece.h"

// A placed image: its size in pixels and the pieces it was cut into. The
// sprite manager links every image it made into its image list and owns
// the image's piece chain.
struct Sprite_image {
  uint32_t width = 0;
  uint32_t height = 0;
  const Sprite_piece *first_piece = nullptr;
  // The manager's image list; borrowed links.
  Sprite_image *next = nullptr;
  Sprite_image *previous = nullptr;
};
