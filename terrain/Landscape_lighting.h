#pragma once

#include "v/Structures/Lighting.h"

class Landscape;

// Lights a model standing on the landscape as the ground under it is lit:
// the light of the ground's corners there, darkened by their fog-of-war
// shade, at three quarters so that models stand out from the ground.
class Landscape_lighting : public Lighting {
 public:
  // Borrowed; it outlives the lighting.
  explicit Landscape_lighting(const Landscape &landscape) : landscape(landscape) {}

  // World (x, z); black off the grid. The intensity is the fog shade there.
  Colour &colour_at(Colour &out, float x, float z, uint8_t &intensity) const override;
  // White.
  Colour &ambient(Colour &out) const override;

 private:
  const Landscape &landscape;
};
