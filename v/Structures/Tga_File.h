#pragma once

#include <cstdint>
#include <span>
#include <vector>

class Bitmap;

// Targa images: colour-mapped (8-bit indices), true-colour of 15, 16, 24 or
// 32 bits and 8-bit grey, each plain or run-length encoded, in any of the
// four corner orders. Loaded bitmaps always start with the top-left pixel.
class Tga_File {
 public:
  // False, with nothing promised about bitmap, when bytes are not such an
  // image or end before it does.
  static bool Read(std::span<const uint8_t> bytes, Bitmap &bitmap);
  // Appends a four-byte bitmap as an uncompressed 32-bit image with its
  // alpha, top row first. False, with out unchanged, for any other bitmap.
  static bool Write(const Bitmap &bitmap, std::vector<uint8_t> &out);
};
