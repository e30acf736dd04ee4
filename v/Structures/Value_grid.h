#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A width x height array of 32-bit values, integers or floats as its user
// reads them, used while a landscape is built.
class Value_grid {
 public:
  Value_grid() = default;
  // Copies the first width x height values; a shorter source leaves the
  // rest 0.
  Value_grid(uint32_t width, uint32_t height, std::span<const uint32_t> values);

  void Free();
  // Multiplies every value, read as a float, by the factor.
  void Scale(float factor);

  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }
  // Row after row.
  const std::vector<uint32_t> &Values() const { return values; }
  float Float_At(uint32_t x, uint32_t y) const;

 private:
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> values;
};
