#pragma once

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
  // From (scale, key) pairs.
  Scale_gradient(const std::vector<std::pair<float, float>> &pairs);

  // 0 for an empty gradient (the reader never makes one).
  float At(float key) const;
  const std::vector<Entry> &Entries() const { return entries; }

 private:
  std::vector<Entry> entries;
};

}  // namespace Particle_system
