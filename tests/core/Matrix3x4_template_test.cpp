/*
 * Checks 3x4 float matrices: rotation setters, products, inversion of the linear part and reading
 * angles back. Points are columns standing to the right of the matrix, with the translation in
 * column 3 and an implied last row of (0, 0, 0, 1). The helpers build one shared transform and
 * compare results within a tolerance. Functions differ in how they treat column 3, so the tests
 * pin which ones keep it, clear it or apply it.
 */
#include "core/Angle_Constants.h"
#include "core/Matrix3x4_template.h"

#include <gtest/gtest.h>

namespace matrix3x4_template_test {

namespace {

using Matrix = Matrix3x4_template<float>;

// A tolerance of 0 turns this into an exact comparison, used where one factor is the identity or
// two ways of computing must give the same floats.
void Expect_Near(const Matrix &actual, const Matrix &expected, const float tolerance = 1e-5f) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "element " << r << ", " << c;
    }
  }
}

void Expect_Near(const Vec3<float> &actual, const Vec3<float> &expected, const float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Returning the point by value lets calls nest, as in Transformed(a, Transformed(b, p)).
Vec3<float> Transformed(const Matrix &m, const Vec3<float> &p) {
  Vec3<float> out;
  Matrix3x4_Transform_Point(out, m, p);
  return out;
}

// A general transform: rotation about two axes, a scale and a translation.
Matrix Sample_Transform() {
  Matrix m = Matrix::Identity;
  Rotation_From_Angles(m, 0.4f, -1.2f);
  // Scaling row 0 doubles x after the rotation. The linear part is then no longer orthogonal, so
  // an inverse that merely transposed it would fail the tests below.
  for (int c = 0; c < 3; ++c) {
    m.m[0][c] *= 2.0f;
  }
  m.m[0][3] = 5.0f;
  m.m[1][3] = -3.0f;
  m.m[2][3] = 0.5f;
  return m;
}

}  // namespace

TEST(Matrix3x4_template, SingleAxisRotationsTurnTheWayTheirNamesSayAndKeepTheTranslation) {
  struct Case {
    void (*set)(Matrix &, float);
    Vec3<float> from;
    Vec3<float> to;
  };
  const Case cases[] = {
      {Matrix3x4_Set_Rotation_X, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
      {Matrix3x4_Set_Rotation_X, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
      {Matrix3x4_Set_Rotation_Y, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {Matrix3x4_Set_Rotation_Y, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}},
      {Matrix3x4_Set_Rotation_Z, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
  };
  for (const Case &c : cases) {
    // Starting from zero rather than the identity means that a rotated value can only come from
    // what the setter wrote. The three different offsets would show a translation that was
    // overwritten or swapped.
    Matrix m = Matrix::Zero;
    m.m[0][3] = 7.0f;
    m.m[1][3] = 8.0f;
    m.m[2][3] = 9.0f;
    c.set(m, HALF_PI);
    Vec3<float> rotated;
    // Rotating ignores column 3 while transforming a point adds it, so the two results differ by
    // exactly (7, 8, 9).
    Matrix3x4_Rotate_Vector(m, c.from, rotated);
    Expect_Near(rotated, c.to);
    Expect_Near(Transformed(m, c.from), {c.to.x + 7.0f, c.to.y + 8.0f, c.to.z + 9.0f});
  }
}

TEST(Matrix3x4_template, RotationFromAnglesIsXAfterY) {
  Matrix x = Matrix::Identity;
  Matrix y = Matrix::Identity;
  Matrix both = Matrix::Identity;
  Matrix3x4_Set_Rotation_X(x, 0.7f);
  // With one angle zero its factor is the identity, so the combined rotation must equal the
  // single-axis one to the last bit.
  Rotation_From_Angles(both, 0.7f, 0.0f);
  Expect_Near(both, x, 0.0f);

  Matrix3x4_Set_Rotation_Y(y, -0.3f);
  Rotation_From_Angles(both, 0.0f, -0.3f);
  Expect_Near(both, y, 0.0f);

  Matrix product;
  // In x * y the right factor meets the column vector first: the turn about Y happens, then the
  // one about X.
  Matrix3x4_Multiply(product, x, y);
  Rotation_From_Angles(both, 0.7f, -0.3f);
  Expect_Near(both, product);

  // The two functions differ in the translation: the first leaves the 4 in place, the second
  // resets it to 0.
  both.m[1][3] = 4.0f;
  Rotation_From_Angles(both, 0.7f, -0.3f);
  EXPECT_EQ(both.m[1][3], 4.0f);
  Matrix3x4_Set_Rotation_From_Angles(both, 0.7f, -0.3f);
  EXPECT_EQ(both.m[1][3], 0.0f);
}

TEST(Matrix3x4_template, ProductAppliesTheRightOperandFirst) {
  const Matrix a = Sample_Transform();
  Matrix b = Matrix::Identity;
  Matrix3x4_Set_Rotation_Z(b, 1.0f);
  b.m[0][3] = -2.0f;
  b.m[2][3] = 1.5f;
  const Vec3<float> p = {0.3f, -1.0f, 2.0f};

  Matrix ab;
  Matrix3x4_Multiply(ab, a, b);
  Expect_Near(Transformed(ab, p), Transformed(a, Transformed(b, p)));

  Matrix same = Matrix::Identity;
  Matrix3x4_Multiply(same, Matrix::Identity, a);
  Expect_Near(same, a, 0.0f);

  Matrix inPlace = a;  // the result may overwrite an operand
  Matrix3x4_Multiply(inPlace, inPlace, b);
  Expect_Near(inPlace, ab, 0.0f);
}

TEST(Matrix3x4_template, InvertedRotationUndoesTheLinearPart) {
  const Matrix m = Sample_Transform();
  Matrix inverse = m;
  // Inversion works in place, so m is kept aside as the reference.
  ASSERT_TRUE(Matrix3x4_Invert_Rotation(inverse));
  EXPECT_EQ(inverse.m[0][3], m.m[0][3]);  // the translation is the caller's

  // Subtracting t and applying the inverted R brings a point back.
  const Vec3<float> p = {1.0f, 2.0f, -3.0f};
  const Vec3<float> image = Transformed(m, p);
  Vec3<float> back;
  Matrix3x4_Rotate_Vector(inverse, {image.x - m.m[0][3], image.y - m.m[1][3], image.z - m.m[2][3]}, back);
  Expect_Near(back, p);

  // Both translations must be cleared first. The inverse still carries the one from m, which would
  // otherwise leave column 3 of the products nonzero and hide whether the linear parts cancel.
  Matrix linear = m;
  linear.m[0][3] = linear.m[1][3] = linear.m[2][3] = 0.0f;
  inverse.m[0][3] = inverse.m[1][3] = inverse.m[2][3] = 0.0f;
  Matrix product;
  Matrix3x4_Multiply(product, linear, inverse);
  Expect_Near(product, Matrix::Identity);
  Matrix3x4_Multiply(product, inverse, linear);
  Expect_Near(product, Matrix::Identity);
}

TEST(Matrix3x4_template, SingularMatricesAreNotInverted) {
  Matrix zeroRow = Sample_Transform();
  zeroRow.m[1][0] = zeroRow.m[1][1] = zeroRow.m[1][2] = 0.0f;
  // Row 1 becomes (1, 0, 0), the same as row 0, so the determinant is 0 although no row is zero.
  Matrix equalRows = Matrix::Identity;
  equalRows.m[1][0] = 1.0f;
  equalRows.m[1][1] = 0.0f;
  for (const Matrix &singular : {zeroRow, equalRows, Matrix::Zero}) {
    Matrix m = singular;
    EXPECT_FALSE(Matrix3x4_Invert_Rotation(m));
    // A refused inversion must not leave a half-written matrix behind.
    EXPECT_EQ(m, singular);
  }
}

TEST(Matrix3x4_template, ProductWithA4x4KeepsItsLastRow) {
  const Matrix a = Sample_Transform();
  Matrix4x4_template<float> b = Matrix4x4_template<float>::Identity;
  Matrix4x4_template<float> out;
  // With B the identity, the result is A itself with (0, 0, 0, 1) written out as its fourth row.
  Matrix3x4_Multiply_4x4(out, a, b);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(out.m[r][c], a.m[r][c]);
    }
  }
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(out.m[3][c], c == 3 ? 1.0f : 0.0f);
  }

  b.m[3][0] = 2.0f;  // the implied (0, 0, 0, 1) row takes B's row 3 along
  b.m[3][3] = 3.0f;
  b.m[0][1] = 4.0f;
  Matrix3x4_Multiply_4x4(out, a, b);
  // Row 0 of A times column 0 of B, which is (1, 0, 0, 2), picks up the translation: a.m[0][3] is
  // 5, so 10 is added to a.m[0][0].
  EXPECT_FLOAT_EQ(out.m[0][0], a.m[0][0] + a.m[0][3] * 2.0f);
  EXPECT_FLOAT_EQ(out.m[0][1], a.m[0][0] * 4.0f + a.m[0][1]);
  EXPECT_FLOAT_EQ(out.m[2][3], a.m[2][3] * 3.0f);
  EXPECT_EQ(out.m[3][0], 2.0f);
  EXPECT_EQ(out.m[3][3], 3.0f);
}

TEST(Matrix3x4_template, DirectionAnglesOfTheImageOfZ) {
  struct Case {
    Vec3<float> forward;  // the third column
    float pitch;
    float heading;
  };
  // A zero angle has two spellings, and the table pins which one comes back: a full turn in the
  // rows where z is 1, plain 0 where z is 0. Heading grows from +z toward -x, so -x is a quarter
  // turn and +x three quarters.
  const Case cases[] = {
      {{0.0f, 0.0f, 1.0f}, TWO_PI, TWO_PI},
      {{-1.0f, 0.0f, 0.0f}, 0.0f, HALF_PI},
      {{1.0f, 0.0f, 0.0f}, 0.0f, THREE_HALF_PI},
      {{0.0f, 1.0f, 0.0f}, HALF_PI, 0.0f},
      {{-1.0f, 0.0f, 1.0f}, TWO_PI, PI / 4.0f},
      {{0.0f, 1.0f, 1.0f}, PI / 4.0f, TWO_PI},
  };
  for (const Case &c : cases) {
    // Only the third column is replaced, so the matrix need not be a rotation; the expected angles
    // follow from that column alone.
    Matrix m = Matrix::Identity;
    m.m[0][2] = c.forward.x;
    m.m[1][2] = c.forward.y;
    m.m[2][2] = c.forward.z;
    // No case expects -1, so an output that was never written fails the comparison.
    float pitch = -1.0f;
    float heading = -1.0f;
    Matrix3x4_Get_Direction_Angles(m, pitch, heading);
    EXPECT_FLOAT_EQ(pitch, c.pitch);
    EXPECT_FLOAT_EQ(heading, c.heading);
  }
}

}  // namespace matrix3x4_template_test
