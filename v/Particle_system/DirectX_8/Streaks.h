#pragma once

#include "v/Particle_system/DirectX_8/Buffers.h"
#include "v/Particle_system/Particles.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Particle_system::DirectX_8 {

// A store that moves and ages its particles but shows nothing.
class Streaks : public Particles, public Buffers {
 public:
  Streaks(Rasteriser_driver &driver, uint32_t minAge, uint32_t maxAge, std::unique_ptr<Colour_fn> colour,
          const std::vector<std::unique_ptr<Force>> &forces, uint32_t capacity, Manager *manager);

  // Shows nothing.
  void Draw(Render_context &context) override;
};

}  // namespace Particle_system::DirectX_8
