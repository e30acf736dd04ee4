#pragma once

#include "v/Structures/Transformation_modifier.h"

// Stays upright whatever the model's tilt (a flag pole on a unit standing
// on a slope): only its turn about the vertical axis is kept.
class Y_lock_attachment_point : public Transformation_modifier {
 public:
  using Transformation_modifier::Transformation_modifier;

  void Modify(Matrix3x4_template<float> &out, const Matrix3x4_template<float> &in) const override;
};
