#include "v/Particle_system/DirectX_8/Particle_renderable.h"

namespace Particle_system::DirectX_8 {

Particle_renderable::Particle_renderable() {
  // A particle has no children to draw, and its colour is its own rather
  // than the scene's light.
  Set_Flag(DRAW_CHILDREN, false);
  Set_Flag(LIT, false);
}

Particle_renderable &Particle_renderable::Shared() {
  static Particle_renderable shared;
  return shared;
}

}  // namespace Particle_system::DirectX_8
