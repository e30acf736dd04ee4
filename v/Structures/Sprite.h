#pragma once

#include "v/Structures/Sprite_image.h"

// The handle to an image that callers draw.
struct Sprite {
  const Sprite_image *image = nullptr;
  // Drawn behind everything else (at depth 0.99 rather than 0).
  bool back = false;
};
