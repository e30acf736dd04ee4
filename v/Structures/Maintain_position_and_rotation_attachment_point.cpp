#include "v/Structures/Maintain_position_and_rotation_attachment_point.h"

#include <algorithm>
#include <cmath>

namespace {

// The diagonal entry that makes its column unit length with the two kept
// entries, keeping the entry's sign. A scaled matrix can leave the kept
// entries longer than 1; the column is then as near to unit as it gets.
float Unit_Diagonal(const float diagonal, const float a, const float b) {
  const float magnitude = std::sqrt(std::max(0.0f, 1.0f - a * a - b * b));
  return diagonal >= 0.0f ? magnitude : -magnitude;
}

}  // namespace

void Maintain_position_and_rotation_attachment_point::Modify(Matrix3x4_template<float> &out,
                                                             const Matrix3x4_template<float> &in) const {
  out = in;
  out.m[0][0] = Unit_Diagonal(in.m[0][0], in.m[1][0], in.m[2][0]);
  out.m[1][1] = Unit_Diagonal(in.m[1][1], in.m[0][1], in.m[2][1]);
  // Third column = first column x second column.
  const float ax = out.m[0][0], ay = out.m[1][0], az = out.m[2][0];
  const float bx = out.m[0][1], by = out.m[1][1], bz = out.m[2][1];
  out.m[0][2] = ay * bz - az * by;
  out.m[1][2] = az * bx - ax * bz;
  out.m[2][2] = ax * by - ay * bx;
}
