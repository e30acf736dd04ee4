#include "v/Particle_system/Scale_gradient.h"

#include <bit>
#include <cstddef>

namespace Particle_system {

namespace {

// a when taken, else b, picked on the bits: a conditional blend would be
// left to a branch, as the blend may divide by zero.
float Pick(const bool taken, const float a, const float b) {
  const uint32_t mask = 0u - static_cast<uint32_t>(taken);
  return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & mask) | (std::bit_cast<uint32_t>(b) & ~mask));
}

}  // namespace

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

void Scale_gradient::At_Each(const float *const keys, float *const out, const uint32_t n) const {
  if (entries.empty()) {
    for (uint32_t i = 0; i < n; ++i) {
      out[i] = 0.0f;
    }
    return;
  }
  // Span by span from the last: each span whose upper key lies above a key
  // takes it over, so the first such span, as At finds it, has the last
  // word. The blend is made whether taken or not, so that no loop
  // branches; a blend across equal keys is always overwritten by an
  // earlier span.
  const float last = entries.back().scale;
  for (uint32_t i = 0; i < n; ++i) {
    out[i] = last;
  }
  for (size_t j = entries.size() - 1; j > 0; --j) {
    const Entry low = entries[j - 1];
    const Entry high = entries[j];
    for (uint32_t i = 0; i < n; ++i) {
      const float key = keys[i];
      const float t = (key - low.key) / (high.key - low.key);
      const float blend = low.scale + t * (high.scale - low.scale);
      out[i] = Pick(high.key > key, blend, out[i]);
    }
  }
  const Entry first = entries[0];
  for (uint32_t i = 0; i < n; ++i) {
    out[i] = Pick(first.key > keys[i], first.scale, out[i]);
  }
}

}  // namespace Particle_system
