#pragma once

#include "v/Structures/Renderable.h"

namespace Particle_system::DirectX_8 {

// The stand every mesh particle is drawn on: a renderable that neither
// draws children nor takes the scene's light, so its ambient colour is the
// particle's colour. One exists for the whole run.
class Particle_renderable : public Renderable {
 public:
  Particle_renderable();

  // The one all mesh stores share, made on first use at the origin.
  static Particle_renderable &Shared();
};

}  // namespace Particle_system::DirectX_8
