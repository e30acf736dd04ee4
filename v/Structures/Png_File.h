#pragma once

#include <cstdint>
#include <string>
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
  // Writes the bitmap as a PNG file at the path, replacing what is there.
  // False when the bitmap cannot be written or the file not made whole.
  static bool Save(const Bitmap &bitmap, const std::string &path);
};
