#pragma once

#include <cstdint>
#include <vector>

class Bitmap;

// Writes bitmaps as PNG images for screenshots and the drawing tools: 8-bit
// red, green, blue (alpha is dropped, a screen has none), the pixel data in
// uncompressed deflate blocks, so no compression library is needed.
class Png_File {
 public:
  // Appends an RGB or ARGB bitmap as a whole PNG file. False, with out
  // unchanged, for any other bitmap.
  static bool Write(const Bitmap &bitmap, std::vector<uint8_t> &out);
};
