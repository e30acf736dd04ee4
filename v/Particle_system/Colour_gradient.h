#pragma once

#include "v/Particle_system/Constant_colour.h"

#include <vector>

namespace Particle_system {

// Colours at keys (an age or a speed), in the order read: blended channel by
// channel between neighbouring keys, the first colour before the first key
// and the last after the last.
class Colour_gradient {
 public:
  struct Entry {
    Constant_colour colour;
    float key;
  };

  Colour_gradient() = default;
  explicit Colour_gradient(std::vector<Entry> entries) : entries(std::move(entries)) {}

  // Black for an empty gradient (the reader never makes one).
  Colour At(float key) const;
  const std::vector<Entry> &Entries() const { return entries; }

 private:
  std::vector<Entry> entries;
};

}  // namespace Particle_system
