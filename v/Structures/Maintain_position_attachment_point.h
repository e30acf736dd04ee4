#pragma once

#include "v/Structures/Transformation_modifier.h"

// Follows the point's position only: what hangs on it never turns or
// scales with the model (a halo over a unit, say).
class Maintain_position_attachment_point : public Transformation_modifier {
 public:
  using Transformation_modifier::Transformation_modifier;

  void Modify(Matrix3x4_template<float> &out, const Matrix3x4_template<float> &in) const override;
};
