#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Particle_system {

// A particle's size as a function of its age: (scale, key) pairs in the
// order read, interpolated linearly between neighbouring keys and held
// constant before the first and after the last.
class Scale_gradient {
 public:
  struct Entry {
    float scale;
    float key;
  };

  Scale_gradient() = default;
  explicit Scale_gradient(std::vector<Entry> entries) : entries(std::move(entries)) {}

  // 0 for an empty gradient (the reader never makes one).
  float At(float key) const;
  // out[i] = At(keys[i]) for i < n; out must not overlap keys.
  void At_Each(const float *keys, float *out, uint32_t n) const;
  const std::vector<Entry> &Entries() const { return entries; }

 private:
  std::vector<Entry> entries;
};

}  // namespace Particle_system
