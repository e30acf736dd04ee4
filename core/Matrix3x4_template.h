#pragma once

#include "core/Integer_Types.h"
#include "core/Matrix4x4_template.h"
#include "core/Vec3.h"

struct Quaternion;

// 3 rows of 4, stored row after row: a 3x3 rotation (or general linear) part
// R in columns 0 to 2 and a translation t in column 3. The float instance is
// the transform of scene objects and cameras: a point p maps to R*p + t, a
// direction to R*p, and A*B applies B first.
template <typename T>
struct Matrix3x4_template {
  T m[3][4];

  static const Matrix3x4_template Identity;
  static const Matrix3x4_template Zero;

  friend bool operator==(const Matrix3x4_template &, const Matrix3x4_template &) = default;
};

template <typename T>
const Matrix3x4_template<T> Matrix3x4_template<T>::Identity = {
    {{T(1), T(0), T(0), T(0)}, {T(0), T(1), T(0), T(0)}, {T(0), T(0), T(1), T(0)}}};
template <typename T>
const Matrix3x4_template<T> Matrix3x4_template<T>::Zero = {};

// Each overwrites R with a rotation by a and keeps t.
// X carries +y toward -z, Y carries +x toward +z, Z carries +x toward +y.
void Matrix3x4_Set_Rotation_X(Matrix3x4_template<float> &matrix, float a);
void Matrix3x4_Set_Rotation_Y(Matrix3x4_template<float> &matrix, float a);
void Matrix3x4_Set_Rotation_Z(Matrix3x4_template<float> &matrix, float a);
// R = Rx(alpha)*Ry(beta); t is kept.
void Rotation_From_Angles(Matrix3x4_template<float> &matrix, float alpha, float beta);
// As Rotation_From_Angles, and t becomes zero.
void Matrix3x4_Set_Rotation_From_Angles(Matrix3x4_template<float> &matrix, float alpha, float beta);
// R from a unit quaternion (not normalised here); t is kept.
void Quaternion_To_Rotation(Matrix3x4_template<float> &matrix, const Quaternion &q);
// As Quaternion_To_Rotation, and t becomes zero.
void Matrix3x4_From_Quaternion(Matrix3x4_template<float> &matrix, const Quaternion &q);
// Replaces R by its inverse; t is kept, so the inverse transform is "subtract
// t, then rotate". False, and nothing changed, when the determinant is
// exactly 0.
bool Matrix3x4_Invert_Rotation(Matrix3x4_template<float> &matrix);

// out = R*p + t.
void Matrix3x4_Transform_Point(Vec3<float> &out, const Matrix3x4_template<float> &matrix, const Vec3<float> &p);
// out = R*v.
void Matrix3x4_Rotate_Vector(const Matrix3x4_template<float> &matrix, const Vec3<float> &v, Vec3<float> &out);
// out = A*B, B applied first. out may be A or B.
void Matrix3x4_Multiply(Matrix3x4_template<float> &out, const Matrix3x4_template<float> &a,
                        const Matrix3x4_template<float> &b);
// out = A'*B with A' being A under the row (0, 0, 0, 1): rows 0 to 2 are
// products, row 3 is B's row 3. out may be B.
void Matrix3x4_Multiply_4x4(Matrix4x4_template<float> &out, const Matrix3x4_template<float> &a,
                            const Matrix4x4_template<float> &b);
// Heading and pitch of the image of +z (the third column); each is 0 where
// the two components it looks at are both 0.
void Matrix3x4_Get_Direction_Angles(const Matrix3x4_template<float> &matrix, float &pitch, float &heading);
