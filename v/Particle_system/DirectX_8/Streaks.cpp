/*
 * Joins two bases into one particle store: Particles takes over the colour function and gets the
 * ages, forces, capacity and manager, Buffers gets the driver, and drawing is an empty override.
 */
#include "v/Particle_system/DirectX_8/Streaks.h"

#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Force.h"

namespace Particle_system::DirectX_8 {

Streaks::Streaks(Rasteriser_driver &driver, const uint32_t minAge, const uint32_t maxAge,
                 std::unique_ptr<Colour_fn> colour, const std::vector<std::unique_ptr<Force>> &forces,
                 const uint32_t capacity, Manager *const manager)
    : Particles(minAge, maxAge, std::move(colour), forces, capacity, manager), Buffers(driver) {}

void Streaks::Draw(Render_context &) {}

}  // namespace Particle_system::DirectX_8
