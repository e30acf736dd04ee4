/*
 * Sets or inverts the 2x2 linear part of a 2D transform and leaves column 2 alone.
 */
#include "core/Matrix2x3_template.h"

#include <cmath>

void Matrix2D_Set_Rotation(Matrix2x3_template<float> &matrix, const float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  matrix.m[0][0] = c;
  matrix.m[0][1] = -s;
  matrix.m[1][0] = s;
  matrix.m[1][1] = c;
}

bool Matrix2D_Invert(Matrix2x3_template<float> &matrix) {
  float(&m)[2][3] = matrix.m;
  const float d = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  if (d == 0.0f) {
    return false;
  }
  // Saved because the next line overwrites it, while m[1][1] still needs the old value.
  const float m00 = m[0][0];
  m[0][0] = m[1][1] / d;
  m[0][1] = -m[0][1] / d;
  m[1][0] = -m[1][0] / d;
  m[1][1] = m00 / d;
  return true;
}
