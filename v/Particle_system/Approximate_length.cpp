/*
 * Estimates a vector's length without a square root.
 */
#include "v/Particle_system/Approximate_length.h"

#include <algorithm>
#include <cmath>

namespace Particle_system {

float Approximate_length(const Vec3<float> &v) {
  const float x = std::fabs(v.x);
  const float y = std::fabs(v.y);
  const float z = std::fabs(v.z);
  const float largest = std::max({x, y, z});
  // (3, -4, 0) gives 4 + 0.25 * 3 = 4.75 against a true 5.
  return largest + 0.25f * (x + y + z - largest);
}

}  // namespace Particle_system
