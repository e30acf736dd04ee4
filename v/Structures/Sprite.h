#pragma once

#include "v/Structures/Sprite_image.h"

#include <cstdint>

class Driver_dynamic_texture;
struct Sprite_block;

// The handle to an image that callers draw. Sprites of the sprite manager
// are counted: every holder frees its handle through the manager.
struct Sprite {
  const Sprite_image *image = nullptr;
  // Drawn behind everything else (at depth 0.99 rather than 0).
  bool back = false;
  // The manager's sprite list; borrowed links.
  Sprite *next = nullptr;
  Sprite *previous = nullptr;
  // The recipe that rebuilds the image after a device reset; owned by the
  // manager's block list. Null for a material sprite.
  Sprite_block *block = nullptr;
  // The dynamic texture a material sprite shows; borrowed (its owner keeps
  // it alive as long as the sprite). Null for every other sprite.
  Driver_dynamic_texture *source = nullptr;
  int32_t reference_count = 1;
};
