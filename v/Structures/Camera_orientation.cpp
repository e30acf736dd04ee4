/*
 * Builds the camera matrix from sines and cosines, with right, up and forward as the first three
 * columns and the position as the fourth.
 */
#include "v/Structures/Camera_orientation.h"

#include <cmath>

Matrix3x4_template<float> Camera_Orientation(const float pitch, const float heading, const Vec3<float> &position) {
  const float ch = std::cos(heading);
  const float sh = std::sin(heading);
  const float cp = std::cos(pitch);
  const float sp = std::sin(pitch);
  Matrix3x4_template<float> matrix = Matrix3x4_template<float>::Identity;
  matrix.m[0][0] = ch;
  matrix.m[0][1] = sh * sp;
  matrix.m[0][2] = -sh * cp;
  // Right has no vertical part, so the view never rolls.
  matrix.m[1][0] = 0.0f;
  matrix.m[1][1] = cp;
  matrix.m[1][2] = sp;
  matrix.m[2][0] = sh;
  matrix.m[2][1] = -ch * sp;
  matrix.m[2][2] = ch * cp;
  matrix.m[0][3] = position.x;
  matrix.m[1][3] = position.y;
  matrix.m[2][3] = position.z;
  return matrix;
}
