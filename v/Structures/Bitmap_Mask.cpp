/*
 * Makes shadow masks and counts shade in them. Mask_Darken and Mask_Lighten with the same other
 * mask cancel out: a byte at 255 darkened twice is 253, and two lightenings bring it back.
 */
#include "v/Structures/Bitmap.h"

namespace {

Pixel_format Mask_Format() {
  Pixel_format format = Pixel_format::Grey();
  format.alpha_bits = 8;
  return format;
}

}  // namespace

Bitmap Bitmap::Create_Mask(const uint32_t size) {
  Bitmap mask;
  mask.Create_Grey(size);
  return mask;
}

bool Bitmap::Create_Grey(const uint32_t size) {
  // A bitmap already of this kind keeps its old contents, so the caller must fill it.
  if (format.type == Pixel_format::GREY && format.alpha_bits == 8 && width == size && height == size) {
    return true;
  }
  return Allocate(size, size, Mask_Format());
}

void Bitmap::Set_Mask_Bit(const uint32_t x, const uint32_t y, const bool on) { Set_Byte(x, y, on ? 255 : 0); }

void Bitmap::Mask_Darken(const Bitmap &other) {
  if (other.pixels.size() != pixels.size()) {
    return;
  }
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (other.pixels[i] != 255) {
      --pixels[i];
    }
  }
}

bool Bitmap::Mask_Lighten(const Bitmap &other) {
  if (other.pixels.size() != pixels.size()) {
    return false;
  }
  bool stillShaded = false;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (other.pixels[i] != 255) {
      ++pixels[i];
      // Only bytes raised in this call count, not dark ones that other leaves alone.
      stillShaded = stillShaded || pixels[i] != 255;
    }
  }
  return stillShaded;
}
