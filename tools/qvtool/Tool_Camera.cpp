/*
 * Builds a camera-to-world matrix from two points by taking cross products for the axes and
 * putting the eye in the last column.
 */
#include "tools/qvtool/Tool_Camera.h"

#include <cmath>

Matrix3x4_template<float> Look_At(const Vec3<float> &eye, const Vec3<float> &target) {
  Vec3<float> forward = Vec3<float>{target.x - eye.x, target.y - eye.y, target.z - eye.z}.Normalised();
  Vec3<float> up = {0.0f, 1.0f, 0.0f};
  // Looking almost straight up or down, y is nearly parallel to forward and their cross product
  // nearly vanishes, so z stands in as up.
  if (std::abs(forward.y) > 0.999f) {
    up = {0.0f, 0.0f, 1.0f};
  }
  const Vec3<float> right =
      Vec3<float>{up.y * forward.z - up.z * forward.y, up.z * forward.x - up.x * forward.z,
                  up.x * forward.y - up.y * forward.x}
          .Normalised();
  // Forward and right are perpendicular unit vectors, so this needs no normalising. With forward
  // (0,0,1), right is (1,0,0) and up (0,1,0).
  up = {forward.y * right.z - forward.z * right.y, forward.z * right.x - forward.x * right.z,
        forward.x * right.y - forward.y * right.x};
  Matrix3x4_template<float> matrix = Matrix3x4_template<float>::Identity;
  const Vec3<float> axes[3] = {right, up, forward};
  for (int column = 0; column < 3; ++column) {
    matrix.m[0][column] = axes[column].x;
    matrix.m[1][column] = axes[column].y;
    matrix.m[2][column] = axes[column].z;
  }
  matrix.m[0][3] = eye.x;
  matrix.m[1][3] = eye.y;
  matrix.m[2][3] = eye.z;
  return matrix;
}
