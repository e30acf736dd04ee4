/*
 * Checks that the 4x4 product, the transpose and the two vector transforms agree with each other.
 * One transform takes its vector as a column, the other takes a point as a row with w = 1, and the
 * transpose links the two. The values are small multiples of one half, so products and sums are
 * exact in float and compare with EXPECT_EQ.
 */
#include "core/Matrix4x4_template.h"

#include <gtest/gtest.h>

namespace matrix4x4_template_test {

namespace {

using Matrix = Matrix4x4_template<float>;

// Even columns count up and odd ones go down by halves, so the matrix is not symmetric:
// Counting(1) begins 1, 0.5, 3, -0.5.
Matrix Counting(const float start) {
  Matrix m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      m.m[r][c] = start + static_cast<float>(4 * r + c) * (c % 2 == 0 ? 1.0f : -0.5f);
    }
  }
  return m;
}

Vec4<float> Column(const Matrix &m, const Vec4<float> &v) {
  Vec4<float> out;
  Matrix4x4_Transform_Vec4(out, m, v);
  return out;
}

}  // namespace

TEST(Matrix4x4_template, PointsMapAsRowVectorsWithTheTranslationInRowThree) {
  Matrix translate = Matrix::Identity;
  translate.m[3][0] = 5.0f;
  translate.m[3][1] = 6.0f;
  translate.m[3][2] = 7.0f;
  Vec4<float> out;
  Matrix4x4_Transform_Point(translate, {1.0f, 2.0f, 3.0f}, out);
  EXPECT_EQ(out, (Vec4<float>{6.0f, 8.0f, 10.0f, 1.0f}));

  // The row form of M is the column form of its transpose.
  const Matrix m = Counting(1.0f);
  Matrix transposed = m;
  Matrix4x4_Transpose(transposed);
  Matrix4x4_Transform_Point(m, {0.5f, -2.0f, 3.0f}, out);
  EXPECT_EQ(out, Column(transposed, {0.5f, -2.0f, 3.0f, 1.0f}));
  EXPECT_EQ(transposed.m[1][3], m.m[3][1]);
  Matrix4x4_Transpose(transposed);
  EXPECT_EQ(transposed, m);
}

TEST(Matrix4x4_template, ProductComposesColumnTransforms) {
  const Matrix a = Counting(1.0f);
  const Matrix b = Counting(-3.0f);
  const Vec4<float> v = {1.0f, -1.0f, 0.5f, 2.0f};
  Matrix ab;
  Matrix4x4_Multiply(ab, a, b);
  EXPECT_EQ(Column(ab, v), Column(a, Column(b, v)));

  Matrix neutral;
  Matrix4x4_Multiply(neutral, Matrix::Identity, a);
  EXPECT_EQ(neutral, a);

  // (AB)^T = B^T A^T, with the result overwriting an operand.
  Matrix at = a;
  Matrix bt = b;
  Matrix4x4_Transpose(at);
  Matrix4x4_Transpose(bt);
  // The result is also the left operand, so the product must not read elements it has already
  // replaced.
  Matrix4x4_Multiply(bt, bt, at);
  Matrix4x4_Transpose(ab);
  EXPECT_EQ(bt, ab);
}

}  // namespace matrix4x4_template_test
