#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Vec3.h"
#include "v/Structures/Camera.h"

#include <cstdint>

// Camera to world for an eye looking at a point: its columns are the right,
// up and forward axes, y up.
Matrix3x4_template<float> Look_At(const Vec3<float> &eye, const Vec3<float> &target);

// A camera that stays where a tool puts it: the base camera goes back to the
// origin each frame.
class Placed_Camera : public Camera {
 public:
  using Camera::Camera;

 protected:
  void update(uint32_t) override {}
};
