/*
 * Keeps a grid of 32-bit words, row after row, and reinterprets their bits as floats where Scale
 * and Float_At need them.
 */
#include "v/Structures/Value_grid.h"

#include <algorithm>
#include <bit>

Value_grid::Value_grid(const uint32_t width, const uint32_t height, const std::span<const uint32_t> source)
    : width(width), height(height), values(static_cast<size_t>(width) * height, 0) {
  // The smaller size wins, so a longer source cannot write past the grid.
  std::copy_n(source.begin(), std::min(values.size(), source.size()), values.begin());
}

void Value_grid::Free() {
  width = 0;
  height = 0;
  values.clear();
  values.shrink_to_fit();
}

void Value_grid::Scale(const float factor) {
  for (uint32_t &value : values) {
    value = std::bit_cast<uint32_t>(std::bit_cast<float>(value) * factor);
  }
}

float Value_grid::Float_At(const uint32_t x, const uint32_t y) const {
  return std::bit_cast<float>(values[static_cast<size_t>(y) * width + x]);
}
