/*
 * Puts a colour behind an interface that can be copied without knowing its concrete type: Clone
 * returns an owned copy, Get the stored value.
 */
#pragma once

#include "v/Particle_system/Prototype.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <memory>

namespace Particle_system {

// A colour read from a system file.
class Abstract_colour : public Prototype<Abstract_colour> {
 public:
  virtual Colour Get() const = 0;
};

class Constant_colour : public Abstract_colour {
 public:
  // Explicit, so a plain Colour is never converted silently.
  constexpr explicit Constant_colour(const Colour colour) : colour(colour) {}
  std::unique_ptr<Abstract_colour> Clone() const override;
  Colour Get() const override { return colour; }

 private:
  Colour colour;
};

}  // namespace Particle_system
