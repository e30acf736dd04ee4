#pragma once

#include "core/Vec3.h"

// A ray from its origin along its direction. The same record serves as a
// segment (direction = end - start, parameter t in [0, 1]) and as the line
// where two planes meet.
struct Ray {
  Vec3<float> origin;
  Vec3<float> direction;
};
