#pragma once

#include "core/Integer_Types.h"
#include "core/Vec3.h"
#include "core/Vec4.h"

// 4 rows of 4, stored row after row. The float instance holds view and
// projection transforms, which map points as row vectors: [x, y, z, 1]*M,
// so the translation sits in row 3.
template <typename T>
struct Matrix4x4_template {
  T m[4][4];

  static const Matrix4x4_template Identity;
  static const Matrix4x4_template Zero;

  friend bool operator==(const Matrix4x4_template &, const Matrix4x4_template &) = default;
};

template <typename T>
const Matrix4x4_template<T> Matrix4x4_template<T>::Identity = {
    {{T(1), T(0), T(0), T(0)}, {T(0), T(1), T(0), T(0)}, {T(0), T(0), T(1), T(0)}, {T(0), T(0), T(0), T(1)}}};
template <typename T>
const Matrix4x4_template<T> Matrix4x4_template<T>::Zero = {};

// out = [p, 1]*M, the row form.
void Matrix4x4_Transform_Point(const Matrix4x4_template<float> &matrix, const Vec3<float> &p, Vec4<float> &out);
// out = M*v, the column form.
void Matrix4x4_Transform_Vec4(Vec4<float> &out, const Matrix4x4_template<float> &matrix, const Vec4<float> &v);
// out = A*B. out may be A or B.
void Matrix4x4_Multiply(Matrix4x4_template<float> &out, const Matrix4x4_template<float> &a,
                        const Matrix4x4_template<float> &b);
void Matrix4x4_Transpose(Matrix4x4_template<float> &matrix);
