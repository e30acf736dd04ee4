#pragma once

#include "core/Vec3.h"

#include <cstdint>

// Something with a place in the world (y up).
class Positional {
 public:
  virtual ~Positional() = default;
  // notify asks a server object to tell its replica; the base ignores it.
  virtual void set_position(const Vec3<float> &newPosition, int32_t notify) {
    (void)notify;
    position = newPosition;
  }

  Vec3<float> position{};
};
