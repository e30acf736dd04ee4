/*
 * Holds the one shared set of random sequences for particle effects.
 */
#include "v/Particle_system/Random_generators.h"

namespace Particle_system {

Random_generators Random;

}  // namespace Particle_system
