#pragma once

#include "core/Vec3.h"

namespace Particle_system {

// A cheap stand-in for a vector's length: the largest of |x|, |y|, |z| plus a
// quarter of the other two. Within about 13% of the true length; exactly 0
// for the zero vector only.
float Approximate_length(const Vec3<float> &v);

}  // namespace Particle_system
