#include "v/Particle_system/Colour_gradient.h"

#include <cstddef>

namespace Particle_system {

Colour Colour_gradient::At(const float key) const {
  if (entries.empty()) {
    return Colour::Black;
  }
  if (entries[0].key > key) {
    return entries[0].colour.Get();
  }
  // As for scales: the span found always has its lower key at or below the
  // key and its upper key above it.
  for (size_t j = 1; j < entries.size(); ++j) {
    if (entries[j].key > key) {
      const Entry &low = entries[j - 1];
      const Entry &high = entries[j];
      Colour blended;
      blended.Lerp(low.colour.Get(), high.colour.Get(), (key - low.key) / (high.key - low.key));
      return blended;
    }
  }
  return entries.back().colour.Get();
}

}  // namespace Particle_system
