/*
 * Keeps one count per cell and treats zero as fogged. Discs add their delta row by row, clipped to
 * the margin, and Shade_Vertex turns the counts around a vertex into a shade. The grid is two
 * cells larger each way than the tiles, and vertex (x, z) is looked up at cell (x + 1, z + 1).
 */
#include "terrain/Visibility_grid.h"

#include <algorithm>
#include <cmath>

Visibility_grid::Visibility_grid(const uint32_t tilesAcross, const uint32_t tilesDown, const uint32_t initialCount,
                                 const uint32_t margin, const uint8_t fogIntensity)
    : width(tilesAcross + 2),
      height(tilesDown + 2),
      margin(margin),
      fogIntensity(fogIntensity),
      counts(size_t{width} * height, initialCount) {}

void Visibility_grid::Reveal_All() {
  for (uint32_t &count : counts) {
    count++;
  }
}

// The disc's rows are walked from the top and bottom towards the centre
// with an integer circle step; a cell may be counted twice by one disc,
// which removing the same disc undoes exactly.
void Visibility_grid::Disc(const int32_t delta, const int32_t cx, const int32_t cz, const int32_t radius) {
  if (radius < 0) {
    return;
  }
  int64_t left = cx;
  int64_t right = cx;
  int64_t top = int64_t{cz} + radius;
  int64_t bottom = int64_t{cz} - radius;
  int64_t dy = radius;
  int64_t dx = 0;
  int64_t err = 2 - 2 * int64_t{radius};
  int64_t step = 2 * int64_t{radius};
  // Radius 2 covers rows cz + 2 and cz - 2 first one cell wide, then three, next rows cz + 1 and
  // cz - 1 five wide, and last the centre row five wide, twice.
  while (dy >= 0) {
    Add_Row(delta, top, left, right);
    Add_Row(delta, bottom, left, right);
    if (err + dy > 0) {
      top--;
      bottom++;
      dy--;
      err += 3 - step;
      step -= 2;
    }
    if (dx > err) {
      dx++;
      left--;
      right++;
      err += 2 * dx + 1;
    }
  }
}

void Visibility_grid::Add_Row(const int32_t delta, const int64_t row, int64_t left, int64_t right) {
  if (row < margin || row >= int64_t{height} - margin) {
    return;
  }
  left = std::max<int64_t>(left, margin);
  right = std::min<int64_t>(right, int64_t{width} - margin - 1);
  uint32_t *const line = &counts[static_cast<size_t>(row) * width];
  for (int64_t x = left; x <= right; x++) {
    // Unsigned wrap-around lets a negative delta subtract: 3 plus 4294967295 gives 2.
    line[x] += static_cast<uint32_t>(delta);
  }
}

uint32_t Visibility_grid::Count(const int64_t x, const int64_t z) const {
  if (x < 0 || z < 0 || x >= width || z >= height) {
    return 0;
  }
  return counts[static_cast<size_t>(z) * width + static_cast<size_t>(x)];
}

uint8_t Visibility_grid::Shade_Vertex(const uint32_t x, const uint32_t z, const uint8_t base) const {
  if (Count(int64_t{x} + 1, int64_t{z} + 1) == 0) {
    return fogIntensity;
  }
  // Each hidden neighbour on the low side moves the shade a fifth of the way to the fog: base 200,
  // fog 100 and two hidden give 160.
  float f = 0.0f;
  f += Count(x, z) == 0 ? 0.2f : 0.0f;
  f += Count(int64_t{x} + 1, z) == 0 ? 0.2f : 0.0f;
  f += Count(x, int64_t{z} + 1) == 0 ? 0.2f : 0.0f;
  const float shade = static_cast<float>(base) + f * (static_cast<float>(fogIntensity) - static_cast<float>(base));
  return static_cast<uint8_t>(std::lround(shade));
}
