#pragma once

#include "v/Structures/Transformation_modifier.h"

// Follows the point's position and orientation but not the model's scale:
// the first two rotation columns are brought back to unit length and the
// third made from them.
class Maintain_position_and_rotation_attachment_point : public Transformation_modifier {
 public:
  using Transformation_modifier::Transformation_modifier;

  void Modify(Matrix3x4_template<float> &out, const Matrix3x4_template<float> &in) const override;
};
