/*
 * Copies a constant colour into a new, separately owned object.
 */
#include "v/Particle_system/Constant_colour.h"

namespace Particle_system {

std::unique_ptr<Abstract_colour> Constant_colour::Clone() const { return std::make_unique<Constant_colour>(*this); }

}  // namespace Particle_system
