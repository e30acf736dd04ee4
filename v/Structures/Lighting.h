#pragma once

#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>

// Which light a model standing at a ground point receives. The landscape
// lights by its light map; scenes without one use Default_lighting.
class Lighting {
 public:
  virtual ~Lighting() = default;
  // The model's colour at (x, z), with the light's strength (255 full).
  virtual Colour &colour_at(Colour &out, float x, float z, uint8_t &intensity) const = 0;
  virtual Colour &ambient(Colour &out) const = 0;
};

// The same colour everywhere, at full strength.
class Default_lighting : public Lighting {
 public:
  explicit Default_lighting(const Colour colour = Colour(0x00FFFFFFu)) : colour(colour) {}

  Colour &colour_at(Colour &out, float, float, uint8_t &intensity) const override {
    intensity = 255;
    out = colour;
    return out;
  }
  Colour &ambient(Colour &out) const override {
    out = colour;
    return out;
  }

 private:
  Colour colour;
};
