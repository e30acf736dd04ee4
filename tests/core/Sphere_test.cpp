/*
 * Checks that Sphere_Transform puts the centre through the whole matrix but scales the radius by
 * the largest diagonal element alone.
 */
#include "core/Sphere.h"

#include <gtest/gtest.h>

namespace sphere_test {

TEST(Sphere, TransformMovesTheCentreAndScalesByTheLargestDiagonal) {
  Matrix3x4_template<float> turn = Matrix3x4_template<float>::Identity;
  Matrix3x4_Set_Rotation_Y(turn, 1.5707964f);
  turn.m[1][3] = 4.0f;
  Sphere sphere = {{1.0f, 0.0f, 0.0f}, 3.0f};
  Sphere_Transform(sphere, turn);
  EXPECT_NEAR(sphere.centre.x, 0.0f, 1e-6f);
  EXPECT_NEAR(sphere.centre.y, 4.0f, 1e-6f);
  EXPECT_NEAR(sphere.centre.z, 1.0f, 1e-6f);
  // The quarter turn has a diagonal of about 0, 1, 0, so the radius keeps its size.
  EXPECT_EQ(sphere.radius, 3.0f);

  Matrix3x4_template<float> stretch = Matrix3x4_template<float>::Identity;
  stretch.m[0][0] = 0.5f;
  stretch.m[2][2] = 2.5f;
  sphere = {{2.0f, 2.0f, 2.0f}, 2.0f};
  Sphere_Transform(sphere, stretch);
  EXPECT_EQ(sphere.centre, (Vec3<float>{1.0f, 2.0f, 5.0f}));
  // The diagonal is 0.5, 1, 2.5, and 2 * 2.5 = 5.
  EXPECT_EQ(sphere.radius, 5.0f);

  Matrix3x4_template<float> offDiagonal = Matrix3x4_template<float>::Zero;
  // Moves y to x, z to y and x to z. The diagonal is all zero, so the radius becomes 0 although
  // lengths are preserved.
  offDiagonal.m[0][1] = offDiagonal.m[1][2] = offDiagonal.m[2][0] = 1.0f;
  sphere = {{1.0f, 2.0f, 3.0f}, 2.0f};
  Sphere_Transform(sphere, offDiagonal);
  EXPECT_EQ(sphere.centre, (Vec3<float>{2.0f, 3.0f, 1.0f}));
  EXPECT_EQ(sphere.radius, 0.0f);
}

}  // namespace sphere_test
