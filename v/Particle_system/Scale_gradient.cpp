#include "v/Particle_system/Scale_gradient.h"

#include <cstddef>

namespace Particle_system {

Scale_gradient::Scale_gradient(const std::vector<std::pair<float, float>> &pairs) {
  entries.reserve(pairs.size());
  for (const auto &[scale, key] : pairs) {
    entries.push_back({scale, key});
  }
}

float Scale_gradient::At(const float key) const {
  if (entries.empty()) {
    return 0.0f;
  }
  if (entries[0].key > key) {
    return entries[0].scale;
  }
  // Keys walk in file order; the first above the key closes the span, whose
  // lower end is then at or below the key, so the span is never empty.
  for (size_t j = 1; j < entries.size(); ++j) {
    if (entries[j].key > key) {
      const Entry &low = entries[j - 1];
      const Entry &high = entries[j];
      const float t = (key - low.key) / (high.key - low.key);
      return low.scale + t * (high.scale - low.scale);
    }
  }
  return entries.back().scale;
}

}  // namespace Particle_system
