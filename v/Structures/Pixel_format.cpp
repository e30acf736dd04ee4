/*
 * Builds the standard pixel formats and compares them. The type decides which fields matter in a
 * comparison and how many bytes a pixel takes; the bit counts do not affect the storage size.
 */
#include "v/Structures/Pixel_format.h"

Pixel_format Pixel_format::Palettised() {
  Pixel_format format;
  format.type = PALETTISED;
  format.bits_per_pixel = 8;
  return format;
}

Pixel_format Pixel_format::Grey() {
  Pixel_format format;
  format.type = GREY;
  format.bits_per_pixel = 8;
  return format;
}

// Without alpha the format still says 32 bits per pixel, because the fourth byte is stored but
// unused.
Pixel_format Pixel_format::Colour_32(const bool withAlpha) {
  Pixel_format format;
  format.type = withAlpha ? ARGB : RGB;
  format.bits_per_pixel = 32;
  format.alpha_bits = withAlpha ? 8 : 0;
  format.red_bits = 8;
  format.green_bits = 8;
  format.blue_bits = 8;
  return format;
}

bool Pixel_format::Matches(const Pixel_format &other) const {
  if (type != other.type) {
    return false;
  }
  const bool sameColourBits =
      bits_per_pixel == other.bits_per_pixel && red_bits == other.red_bits && green_bits == other.green_bits &&
      blue_bits == other.blue_bits;
  switch (type) {
    case EMPTY:
      return true;
    case PALETTISED:
      return bits_per_pixel == other.bits_per_pixel;
    // Differing alpha_bits do not separate two RGB formats; for ARGB they do.
    case RGB:
      return sameColourBits;
    case ARGB:
      return sameColourBits && alpha_bits == other.alpha_bits;
    // GREY lands here, so even two identical grey formats do not match.
    default:
      return false;
  }
}

uint32_t Pixel_format::Bytes_Per_Pixel() const {
  switch (type) {
    case PALETTISED:
    case GREY:
      return 1;
    case RGB:
    case ARGB:
      return 4;
    default:
      return 0;
  }
}
