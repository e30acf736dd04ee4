#pragma once

#include "v/Structures/Hierarchical_attachment_point.h"

// An attachment point that takes part of its parent's transform away before
// the objects on it are drawn. Matrices are rows of rotation then
// translation: m[r][3] is the translation.
class Transformation_modifier : public Hierarchical_attachment_point {
 public:
  using Hierarchical_attachment_point::Hierarchical_attachment_point;

  virtual void Modify(Matrix3x4_template<float> &out, const Matrix3x4_template<float> &in) const = 0;

 protected:
  Matrix3x4_template<float> Adjusted(const Matrix3x4_template<float> &world) const override {
    Matrix3x4_template<float> out = world;
    Modify(out, world);
    return out;
  }
};
