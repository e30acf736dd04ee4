#pragma once

#include "v/Particle_system/Colour_gradient.h"
#include "v/Particle_system/Constant_colour.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <memory>
#include <span>
#include <vector>

struct Render_context;

namespace Particle_system {

class Particles;

// How a store colours its particles: at birth from a key (the particle's
// starting age), and every frame afterwards. Owned by its store, never
// copied.
class Colour_fn {
 public:
  Colour_fn() = default;
  virtual ~Colour_fn() = default;
  Colour_fn(const Colour_fn &) = delete;
  Colour_fn &operator=(const Colour_fn &) = delete;

  // Recolours every live particle of the store.
  virtual void Update(Particles &store, const Render_context &context) const = 0;
  virtual Colour Colour_At(float key, const Render_context &context) const = 0;
  // out[i] = Colour_At(keys[i]) for every key.
  virtual void Colours_At(std::span<const float> keys, Colour *out, const Render_context &context) const;
};

// One colour for every particle, all its life.
class Static_colour : public Colour_fn {
 public:
  explicit Static_colour(Constant_colour colour) : colour(colour) {}
  void Update(Particles &store, const Render_context &context) const override;
  Colour Colour_At(float key, const Render_context &context) const override;
  void Colours_At(std::span<const float> keys, Colour *out, const Render_context &context) const override;

 private:
  Constant_colour colour;
};

// A colour taken from a gradient; the subclass says what the key is.
class Dynamic_colour : public Colour_fn {
 public:
  explicit Dynamic_colour(Colour_gradient gradient) : gradient(std::move(gradient)) {}
  Colour Colour_At(float key, const Render_context &context) const override;
  const Colour_gradient &Gradient() const { return gradient; }

 protected:
  Colour_gradient gradient;
};

// Keyed by the particle's age.
class Age_modified_colour : public Dynamic_colour {
 public:
  using Dynamic_colour::Dynamic_colour;
  void Update(Particles &store, const Render_context &context) const override;
};

// Keyed by the particle's approximate speed.
class Speed_modified_colour : public Dynamic_colour {
 public:
  using Dynamic_colour::Dynamic_colour;
  void Update(Particles &store, const Render_context &context) const override;
};

}  // namespace Particle_system
