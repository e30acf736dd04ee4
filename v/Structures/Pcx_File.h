#pragma once

#include <cstdint>
#include <span>
#include <vector>

class Bitmap;

// ZSoft-style run-length images, version 5: 8-bit palettised (one plane, the
// palette after the image behind a 12) and 24-bit colour (three planes).
class Pcx_File {
 public:
  // False, with nothing promised about bitmap, when bytes are not such an
  // image or end before it does.
  static bool Read(std::span<const uint8_t> bytes, Bitmap &bitmap);
  // Appends a palettised bitmap as an 8-bit image. False, with out
  // unchanged, for any other bitmap.
  static bool Write(const Bitmap &bitmap, std::vector<uint8_t> &out);
};
