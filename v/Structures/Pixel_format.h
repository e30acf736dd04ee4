#pragma once

#include <cstdint>

// What a bitmap's pixel buffer holds, and the precision its source had (or
// that a texture made from it should have). Types 2 and 3 always store four
// bytes per pixel, in the order alpha, red, green, blue, whatever the bits.
struct Pixel_format {
  enum Type : uint32_t {
    EMPTY = 0,
    PALETTISED = 1,  // one byte per pixel indexing a 256-entry palette
    RGB = 2,         // four bytes per pixel, alpha unused
    ARGB = 3,        // four bytes per pixel with alpha
    GREY = 4,        // one byte per pixel: heights, masks, shades
  };

  uint32_t type = EMPTY;
  uint32_t bits_per_pixel = 0;
  uint8_t alpha_bits = 0;
  uint8_t red_bits = 0;
  uint8_t green_bits = 0;
  uint8_t blue_bits = 0;

  static Pixel_format Palettised();
  static Pixel_format Grey();
  // Colour of the given source depth with 8-bit channels (0 alpha bits for RGB).
  static Pixel_format Colour_32(bool withAlpha);

  // Whether a buffer made for one format suits the other. Grey formats never
  // match: their users own what the bytes mean.
  bool Matches(const Pixel_format &other) const;
  // 1 for palettised and grey, 4 for colour, 0 for empty or unknown.
  uint32_t Bytes_Per_Pixel() const;
};
