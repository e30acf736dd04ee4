/*
 * Turns height bytes into a map of surface normals and makes half-size versions of four-byte
 * images. Normal_Map_From_Heights takes slopes from neighbouring heights, with the index helpers
 * deciding which neighbours may be used. Downsample_Normal_Map averages directions, while Halve
 * averages plain bytes. Each result is built apart and moved in at the end, because the source
 * pixels are read until the last one is written.
 */
#include "v/Structures/Bitmap.h"

namespace {

// Tiles are cut from height maps at these columns and rows; a normal at one
// side of a cut must not see the other side.
bool Is_Seam_Before(const uint32_t i) { return i == 64 || i == 128 || i == 192; }
bool Is_Seam_After(const uint32_t i) { return i == 63 || i == 127 || i == 191; }

// At an edge or seam the pixel stands in for its missing neighbour: with seams, column 64 uses
// itself and 65, never 63.
uint32_t Previous_Index(const uint32_t i, const bool seams) {
  return i == 0 || (seams && Is_Seam_Before(i)) ? i : i - 1;
}

uint32_t Next_Index(const uint32_t i, const uint32_t size, const bool seams) {
  return i + 1 >= size || (seams && Is_Seam_After(i)) ? i : i + 1;
}

}  // namespace

void Bitmap::Normal_Map_From_Heights(Bitmap &target, const bool seams) const {
  Pixel_format normals;
  normals.type = Pixel_format::RGB;
  normals.bits_per_pixel = 24;
  normals.red_bits = 8;
  normals.green_bits = 8;
  normals.blue_bits = 8;
  Bitmap made;
  if (!Is_One_Byte() || !made.Allocate(width, height, normals)) {
    target.Release();
    return;
  }
  const auto h = [this](const uint32_t x, const uint32_t y) {
    return static_cast<float>(pixels[Offset(x, y)]) / 256.0f * 10.0f;
  };
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t upper = Previous_Index(y, seams);
    const uint32_t lower = Next_Index(y, height, seams);
    for (uint32_t x = 0; x < width; ++x) {
      // Half the difference over two columns is the slope per pixel. Neighbours of 64 and 192 are
      // heights 2.5 and 7.5, so dx is 2.5.
      const float dx = (h(Next_Index(x, width, seams), y) - h(Previous_Index(x, seams), y)) * 0.5f;
      const float dy = (h(x, lower) - h(x, upper)) * 0.5f;
      Vec3<float> normal = {-dx, 1.0f, -dy};
      normal.Normalise();
      made.Set_Pixel(x, y, Colour().From_Normal(normal));
    }
  }
  target = std::move(made);
}

void Bitmap::Downsample_Normal_Map() {
  if (!Is_Four_Byte() || width != height || width < 2) {
    return;
  }
  // An odd side loses its last row and column: 5 becomes 2.
  const uint32_t side = width / 2;
  Bitmap half;
  half.Allocate(side, side, format);
  for (uint32_t y = 0; y < side; ++y) {
    for (uint32_t x = 0; x < side; ++x) {
      Vec3<float> sum = Vec3<float>::Zero;
      for (uint32_t k = 0; k < 4; ++k) {
        Vec3<float> normal;
        // The low bit of k picks the column and the high bit the row of the 2 x 2 block.
        Get_Pixel(x * 2 + (k & 1), y * 2 + (k >> 1)).To_Normal(normal);
        sum = {sum.x + normal.x, sum.y + normal.y, sum.z + normal.z};
      }
      // Only the direction matters, so the sum needs no division by 4.
      sum.Normalise();
      half.Set_Pixel(x, y, Colour().From_Normal(sum));
    }
  }
  *this = std::move(half);
}

void Bitmap::Halve() {
  if (!Is_Four_Byte() || width != height || width < 2) {
    return;
  }
  const uint32_t side = width / 2;
  Bitmap half;
  half.Allocate(side, side, format);
  for (uint32_t y = 0; y < side; ++y) {
    for (uint32_t x = 0; x < side; ++x) {
      for (uint32_t c = 0; c < 4; ++c) {
        uint32_t sum = 0;
        for (uint32_t k = 0; k < 4; ++k) {
          // Quartering before adding keeps the sum within a byte, with the remainders dropped:
          // four bytes of 255 give 4 x 63 = 252.
          sum += pixels[Offset(x * 2 + (k & 1), y * 2 + (k >> 1)) * 4 + c] >> 2;
        }
        half.pixels[(static_cast<size_t>(y) * side + x) * 4 + c] = static_cast<uint8_t>(sum);
      }
    }
  }
  *this = std::move(half);
}
