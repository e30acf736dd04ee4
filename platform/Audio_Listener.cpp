/*
 * Stores the listener's position and derives its unit right axis from the cross product of up and
 * front.
 */
#include "platform/Audio_Listener.h"

#include <cmath>

namespace platform {

void Audio_Listener::Set(const float newPosition[3], const float front[3], const float top[3]) {
  for (int i = 0; i < 3; ++i) {
    position[i] = newPosition[i];
  }
  // In a left-handed frame, up x front points right.
  const float x = top[1] * front[2] - top[2] * front[1];
  const float y = top[2] * front[0] - top[0] * front[2];
  const float z = top[0] * front[1] - top[1] * front[0];
  const float length = std::sqrt(x * x + y * y + z * z);
  // Parallel or zero axes give a length near 0; the negated test also catches a NaN length before
  // the divisions.
  if (!(length > 1e-6f)) {
    right[0] = 1.0f;
    right[1] = 0.0f;
    right[2] = 0.0f;
    return;
  }
  right[0] = x / length;
  right[1] = y / length;
  right[2] = z / length;
}

}  // namespace platform
