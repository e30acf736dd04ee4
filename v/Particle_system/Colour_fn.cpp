/*
 * Supplies the colours a store holds, fixed or looked up in a gradient. Colours_At fills a run of
 * colours from keys, while Update overwrites those of the live particles from their current age or
 * speed.
 */
#include "v/Particle_system/Colour_fn.h"

#include "v/Particle_system/Approximate_length.h"
#include "v/Particle_system/Particles.h"

namespace Particle_system {

// Nothing to redo: the colour does not depend on the particle's state.
void Static_colour::Update(Particles &, const Render_context &) const {}

// out must have room for keys.size() colours.
void Colour_fn::Colours_At(const std::span<const float> keys, Colour *const out,
                           const Render_context &context) const {
  for (size_t i = 0; i < keys.size(); ++i) {
    out[i] = Colour_At(keys[i], context);
  }
}

Colour Static_colour::Colour_At(float, const Render_context &) const { return colour.Get(); }

// Replaces one virtual call per key with a single read; only the number of keys matters.
void Static_colour::Colours_At(const std::span<const float> keys, Colour *const out, const Render_context &) const {
  const Colour one = colour.Get();
  for (size_t i = 0; i < keys.size(); ++i) {
    out[i] = one;
  }
}

Colour Dynamic_colour::Colour_At(const float key, const Render_context &) const { return gradient.At(key); }

void Age_modified_colour::Update(Particles &store, const Render_context &) const {
  for (uint32_t i = 0; i < store.Count(); ++i) {
    store.colour[i] = gradient.At(store.age[i]);
  }
}

void Speed_modified_colour::Update(Particles &store, const Render_context &) const {
  for (uint32_t i = 0; i < store.Count(); ++i) {
    const Vec3<float> velocity = {store.velocityX[i], store.velocityY[i], store.velocityZ[i]};
    store.colour[i] = gradient.At(Approximate_length(velocity));
  }
}

}  // namespace Particle_system
