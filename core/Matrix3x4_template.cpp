/*
 * Builds, inverts, applies and composes transforms made of a 3x3 linear part and a translation
 * column. The rotation builders all write through one helper that leaves column 3 alone; the
 * variants that also reset the translation call their plain counterpart and then clear it. Points
 * pick up the translation and directions do not. Inputs that may share storage with the output are
 * copied, or the result is built in a temporary.
 */
#include "core/Matrix3x4_template.h"

#include "core/Quaternion.h"

#include <cmath>

namespace {

void Set_Rotation_Rows(Matrix3x4_template<float> &matrix, const float (&rows)[3][3]) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      matrix.m[r][c] = rows[r][c];
    }
  }
}

void Clear_Translation(Matrix3x4_template<float> &matrix) {
  matrix.m[0][3] = 0.0f;
  matrix.m[1][3] = 0.0f;
  matrix.m[2][3] = 0.0f;
}

}  // namespace

void Matrix3x4_Set_Rotation_X(Matrix3x4_template<float> &matrix, const float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  // Column 1 is the image of +y: at a = pi/2 it is about (0, 0, -1).
  Set_Rotation_Rows(matrix, {{1.0f, 0.0f, 0.0f}, {0.0f, c, s}, {0.0f, -s, c}});
}

void Matrix3x4_Set_Rotation_Y(Matrix3x4_template<float> &matrix, const float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  // The signs of s are opposite to those in the Z rotation's pattern: at a = pi/2 column 0 is
  // about (0, 0, 1).
  Set_Rotation_Rows(matrix, {{c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}});
}

void Matrix3x4_Set_Rotation_Z(Matrix3x4_template<float> &matrix, const float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  Set_Rotation_Rows(matrix, {{c, -s, 0.0f}, {s, c, 0.0f}, {0.0f, 0.0f, 1.0f}});
}

void Rotation_From_Angles(Matrix3x4_template<float> &matrix, const float alpha, const float beta) {
  const float sinA = std::sin(alpha);
  const float cosA = std::cos(alpha);
  const float sinB = std::sin(beta);
  const float cosB = std::cos(beta);
  // This is Rx(alpha)*Ry(beta) multiplied out, so beta turns first. With alpha = 0 it reduces to
  // the Y rotation alone.
  Set_Rotation_Rows(matrix, {{cosB, 0.0f, -sinB}, {sinA * sinB, cosA, sinA * cosB}, {cosA * sinB, -sinA, cosA * cosB}});
}

void Matrix3x4_Set_Rotation_From_Angles(Matrix3x4_template<float> &matrix, const float alpha, const float beta) {
  Rotation_From_Angles(matrix, alpha, beta);
  Clear_Translation(matrix);
}

void Quaternion_To_Rotation(Matrix3x4_template<float> &matrix, const Quaternion &q) {
  const float w = q.w;
  const float x = q.x;
  const float y = q.y;
  const float z = q.z;
  // These terms rely on w*w + x*x + y*y + z*z being 1; otherwise the rows are not a pure rotation.
  // For w = z = 0.7071 and x = y = 0, the top left becomes 0, -1 over 1, 0, a quarter turn from +x
  // to +y.
  Set_Rotation_Rows(matrix, {{1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y)},
                             {2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x)},
                             {2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y)}});
}

void Matrix3x4_From_Quaternion(Matrix3x4_template<float> &matrix, const Quaternion &q) {
  Quaternion_To_Rotation(matrix, q);
  Clear_Translation(matrix);
}

bool Matrix3x4_Invert_Rotation(Matrix3x4_template<float> &matrix) {
  float(&m)[3][4] = matrix.m;
  // Cofactors, cofactor[r][c] belonging to element (r, c).
  const float cofactor[3][3] = {
      {m[1][1] * m[2][2] - m[1][2] * m[2][1], m[1][2] * m[2][0] - m[1][0] * m[2][2], m[1][0] * m[2][1] - m[1][1] * m[2][0]},
      {m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][1] * m[2][0] - m[0][0] * m[2][1]},
      {m[0][1] * m[1][2] - m[0][2] * m[1][1], m[0][2] * m[1][0] - m[0][0] * m[1][2], m[0][0] * m[1][1] - m[0][1] * m[1][0]}};
  // Expanding along row 0 reuses the first row of cofactors. A diagonal of 2, 4, 5 gives 2 * 20 =
  // 40.
  const float determinant = m[0][0] * cofactor[0][0] + m[0][1] * cofactor[0][1] + m[0][2] * cofactor[0][2];
  if (determinant == 0.0f) {
    return false;
  }
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // The indices are swapped because the inverse is the transposed cofactor matrix over the
      // determinant. All cofactors were taken beforehand, so writing in place is harmless. For the
      // diagonal 2, 4, 5 the first element becomes 20 / 40 = 0.5.
      m[r][c] = cofactor[c][r] / determinant;
    }
  }
  return true;
}

void Matrix3x4_Transform_Point(Vec3<float> &out, const Matrix3x4_template<float> &matrix, const Vec3<float> &p) {
  const float(&m)[3][4] = matrix.m;
  // The copy lets out and p be the same vector; otherwise the y and z sums would read components
  // already replaced.
  const Vec3<float> in = p;
  out.x = m[0][0] * in.x + m[0][1] * in.y + m[0][2] * in.z + m[0][3];
  out.y = m[1][0] * in.x + m[1][1] * in.y + m[1][2] * in.z + m[1][3];
  out.z = m[2][0] * in.x + m[2][1] * in.y + m[2][2] * in.z + m[2][3];
}

void Matrix3x4_Rotate_Vector(const Matrix3x4_template<float> &matrix, const Vec3<float> &v, Vec3<float> &out) {
  const float(&m)[3][4] = matrix.m;
  const Vec3<float> in = v;
  out.x = m[0][0] * in.x + m[0][1] * in.y + m[0][2] * in.z;
  out.y = m[1][0] * in.x + m[1][1] * in.y + m[1][2] * in.z;
  out.z = m[2][0] * in.x + m[2][1] * in.y + m[2][2] * in.z;
}

void Matrix3x4_Multiply(Matrix3x4_template<float> &out, const Matrix3x4_template<float> &a,
                        const Matrix3x4_template<float> &b) {
  // Built aside so that out may be one of the operands.
  Matrix3x4_template<float> product;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      product.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    }
    // The implied bottom row of b is (0, 0, 0, 1), so a's translation enters column 3 only. Shifts
    // of 1 and 2 along x combine to 1 * 2 + 1 = 3.
    product.m[r][3] += a.m[r][3];
  }
  out = product;
}

void Matrix3x4_Multiply_4x4(Matrix4x4_template<float> &out, const Matrix3x4_template<float> &a,
                            const Matrix4x4_template<float> &b) {
  Matrix4x4_template<float> product;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Here b has a real fourth row, so a's translation is weighted by it in every column.
      product.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    }
  }
  for (int c = 0; c < 4; ++c) {
    product.m[3][c] = b.m[3][c];
  }
  out = product;
}

void Matrix3x4_Get_Direction_Angles(const Matrix3x4_template<float> &matrix, float &pitch, float &heading) {
  // Column 2 is what the linear part makes of (0, 0, 1), so no multiplication is needed.
  const Vec3<float> forward = {matrix.m[0][2], matrix.m[1][2], matrix.m[2][2]};
  forward.Get_Heading_And_Pitch(pitch, heading);
}
