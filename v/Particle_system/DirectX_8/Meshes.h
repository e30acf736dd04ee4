#pragma once

#include "v/Particle_system/DirectX_8/Buffers.h"
#include "v/Particle_system/Particles.h"

#include <cstdint>
#include <memory>
#include <vector>

class Animation_cache;
struct Animation_resource;
struct Mesh_handle;

namespace Particle_system::DirectX_8 {

// One mesh drawn at every particle, spinning about two axes, through the
// one renderable all mesh stores share.
class Meshes : public Two_axis_of_rotation_particles, public Buffers {
 public:
  // The store takes over the caller's reference to the mesh and holds one
  // of the model the cache (which must outlive the store) makes of it.
  Meshes(Rasteriser_driver &driver, uint32_t minAge, uint32_t maxAge, std::unique_ptr<Colour_fn> colour,
         const std::vector<std::unique_ptr<Force>> &forces, uint32_t capacity, Manager *manager,
         Animation_cache &animations, Mesh_handle &mesh, const Scale_gradient &scales, float rateMinimum,
         float rateRange);
  ~Meshes() override;

  // Each particle in index order on the shared renderable: at its place,
  // turned by its two rates, scaled and coloured by it; the renderable
  // holds the model only meanwhile.
  void Draw(Render_context &context) override;

  Animation_resource *Model() const { return model; }

 private:
  Animation_cache &animations;
  Mesh_handle *mesh;
  Animation_resource *model;
};

}  // namespace Particle_system::DirectX_8
