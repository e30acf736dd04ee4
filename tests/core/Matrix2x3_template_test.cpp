/*
 * Checks setting a rotation and inverting in place on a 2x3 float matrix whose third column is the
 * translation. Both work on the left 2x2 block, so the tests plant values in column 2 and expect
 * to find them again.
 */
#include "core/Angle_Constants.h"
#include "core/Matrix2x3_template.h"

#include <gtest/gtest.h>

namespace matrix2x3_template_test {

namespace {

using Matrix = Matrix2x3_template<float>;

}  // namespace

TEST(Matrix2x3_template, RotationCarriesXTowardYAndKeepsTheTranslation) {
  Matrix m = Matrix::Identity;
  m.m[0][2] = 4.0f;
  m.m[1][2] = -1.0f;
  Matrix2D_Set_Rotation(m, HALF_PI);
  EXPECT_NEAR(m.m[0][0], 0.0f, 1e-6f);  // (1, 0) becomes column 0
  EXPECT_FLOAT_EQ(m.m[1][0], 1.0f);
  EXPECT_FLOAT_EQ(m.m[0][1], -1.0f);
  EXPECT_EQ(m.m[0][2], 4.0f);
  EXPECT_EQ(m.m[1][2], -1.0f);
}

TEST(Matrix2x3_template, InverseTimesMatrixIsIdentity) {
  // The determinant is 2 * 3 - 1 * (-1) = 7, so an inverse exists.
  const Matrix m = {{{2.0f, 1.0f, 9.0f}, {-1.0f, 3.0f, 8.0f}}};
  Matrix inverse = m;
  ASSERT_TRUE(Matrix2D_Invert(inverse));
  EXPECT_EQ(inverse.m[0][2], 9.0f);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      const float product = inverse.m[r][0] * m.m[0][c] + inverse.m[r][1] * m.m[1][c];
      EXPECT_NEAR(product, r == c ? 1.0f : 0.0f, 1e-6f);
    }
  }

  // Here it is 2 * 2 - 4 * 1 = 0: the call must return false and leave its argument as it was.
  const Matrix singular = {{{2.0f, 4.0f, 1.0f}, {1.0f, 2.0f, 1.0f}}};
  Matrix unchanged = singular;
  EXPECT_FALSE(Matrix2D_Invert(unchanged));
  EXPECT_EQ(unchanged, singular);
}

}  // namespace matrix2x3_template_test
