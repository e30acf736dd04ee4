/*
 * Draws a mesh per live particle by posing one shared renderable and rendering it before moving to
 * the next. The constructor has the animation cache wrap the mesh in a model, Draw lends that
 * model to the renderable, and the destructor releases both.
 */
#include "v/Particle_system/DirectX_8/Meshes.h"

#include "core/Angle_Constants.h"
#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/DirectX_8/Particle_renderable.h"
#include "v/Particle_system/Force.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Render_context.h"

namespace Particle_system::DirectX_8 {

Meshes::Meshes(Rasteriser_driver &driver, const uint32_t minAge, const uint32_t maxAge,
               std::unique_ptr<Colour_fn> colour, const std::vector<std::unique_ptr<Force>> &forces,
               const uint32_t capacity, Manager *const manager, Animation_cache &animations_, Mesh_handle &mesh_,
               const Scale_gradient &scales, const float rateMinimum, const float rateRange)
    : Two_axis_of_rotation_particles(minAge, maxAge, std::move(colour), forces, capacity, manager, scales,
                                     rateMinimum, rateRange),
      Buffers(driver),
      animations(animations_),
      mesh(&mesh_),
      model(animations_.Wrap_Mesh(&mesh_)) {}

// The model goes before the mesh it was made from.
Meshes::~Meshes() {
  animations.Release(model);
  animations.Get_Mesh_Cache().Release(mesh);
}

void Meshes::Draw(Render_context &context) {
  Particle_renderable &stand = Particle_renderable::Shared();
  stand.Set_Model(model, 0);
  const float seconds = static_cast<float>(context.time) * 0.001f;
  for (uint32_t i = 0; i < Count(); ++i) {
    stand.set_position({positionX[i], positionY[i], positionZ[i]}, 0);
    // Already in radians. At 2 s, phase 0.25 and rate 0.5 give (2 + 0.25) * 0.5 = 1.125 turns.
    const float turns = (seconds + phase[i]) * TWO_PI;
    const float angles[2] = {turns * rate[i], turns * secondRate[i]};
    stand.set_direction(angles);
    stand.Set_Scale({scale[i], scale[i], scale[i]});
    stand.ambient = colour[i];
    stand.render(context);
  }
  // The renderable outlives this store, so it must not keep a model the destructor releases.
  stand.Set_Model(nullptr, 0);
}

}  // namespace Particle_system::DirectX_8
