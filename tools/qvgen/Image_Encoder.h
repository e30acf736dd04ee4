#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class Bitmap;

// Turns a painted four-byte bitmap into the file its name asks for: a
// 32-bit Targa with alpha for ".tga", an 8-bit palettised PCX for ".pcx"
// (alpha dropped).
class Image_Encoder {
 public:
  // False, with out unchanged, for another extension, or for a PCX whose
  // image holds more than 256 colours.
  static bool Encode(const Bitmap &argb, std::string_view path, std::vector<uint8_t> &out);
  // The palette holds the colours in the order they first occur, top row
  // first, the rest black; so the same image always gives the same file.
  // False when there are more than 256 colours.
  static bool Palettise(const Bitmap &argb, Bitmap &palettised);
};
