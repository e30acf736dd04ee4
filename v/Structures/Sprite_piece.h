#pragma once

#include <cstdint>

class Cached_material;
class Rasteriser_material;

// One rectangle of a sprite image on one texture page. The pieces of an
// image form a chain that the image owns.
struct Sprite_piece {
  // Where the piece lies inside the whole image, in pixels.
  int32_t x_offset = 0;
  int32_t y_offset = 0;
  // The page texture's size in texels.
  uint32_t page_width = 0;
  uint32_t page_height = 0;
  // The piece's rectangle on the page, in texels: right = left + width,
  // bottom = top + height.
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  // The page's material as drawn; borrowed from cached_material when that
  // is set.
  Rasteriser_material *material = nullptr;
  const Sprite_piece *next = nullptr;
  // The one reference this piece holds on its page's material; null for a
  // piece its maker keeps itself (the sprite manager's pieces always hold one).
  Cached_material *cached_material = nullptr;
};
