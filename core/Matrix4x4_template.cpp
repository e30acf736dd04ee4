/*
 * Applies, multiplies and transposes 4x4 matrices. Two conventions meet here: points are row
 * vectors on the left of the matrix, while four-component vectors are columns on its right. The
 * same matrix therefore has to be transposed when passing from one form to the other.
 */
#include "core/Matrix4x4_template.h"

#include <utility>

void Matrix4x4_Transform_Point(const Matrix4x4_template<float> &matrix, const Vec3<float> &p, Vec4<float> &out) {
  const float(&m)[4][4] = matrix.m;
  // The point's fourth component counts as 1, so row 3 is added unscaled. The result is not
  // divided by w.
  out.x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
  out.y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
  out.z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
  out.w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
}

void Matrix4x4_Transform_Vec4(Vec4<float> &out, const Matrix4x4_template<float> &matrix, const Vec4<float> &v) {
  const float(&m)[4][4] = matrix.m;
  // Copied so that out may be v itself.
  const Vec4<float> in = v;
  out.x = m[0][0] * in.x + m[0][1] * in.y + m[0][2] * in.z + m[0][3] * in.w;
  out.y = m[1][0] * in.x + m[1][1] * in.y + m[1][2] * in.z + m[1][3] * in.w;
  out.z = m[2][0] * in.x + m[2][1] * in.y + m[2][2] * in.z + m[2][3] * in.w;
  out.w = m[3][0] * in.x + m[3][1] * in.y + m[3][2] * in.z + m[3][3] * in.w;
}

void Matrix4x4_Multiply(Matrix4x4_template<float> &out, const Matrix4x4_template<float> &a,
                        const Matrix4x4_template<float> &b) {
  // Built aside so that out may be one of the operands.
  Matrix4x4_template<float> product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      product.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    }
  }
  out = product;
}

void Matrix4x4_Transpose(Matrix4x4_template<float> &matrix) {
  for (int r = 0; r < 4; ++r) {
    // Starting past the diagonal swaps each pair once; a full row would swap them back.
    for (int c = r + 1; c < 4; ++c) {
      std::swap(matrix.m[r][c], matrix.m[c][r]);
    }
  }
}
