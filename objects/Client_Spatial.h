#pragma once

#include "core/Vec3.h"

#include <cstdint>

// The part of a client object that has a place in the world.
class Client_Spatial {
 public:
  static constexpr int32_t CLIENT_SPATIAL_ID = 1011;

  virtual ~Client_Spatial() = default;
  virtual Vec3<float> Position() const = 0;
};
