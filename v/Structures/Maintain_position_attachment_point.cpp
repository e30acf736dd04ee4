/*
 * Builds a transform from the identity and the input's fourth column, dropping its rotation and
 * scale.
 */
#include "v/Structures/Maintain_position_attachment_point.h"

void Maintain_position_attachment_point::Modify(Matrix3x4_template<float> &out,
                                                const Matrix3x4_template<float> &in) const {
  out = Matrix3x4_template<float>::Identity;
  for (int row = 0; row < 3; ++row) {
    out.m[row][3] = in.m[row][3];
  }
}
