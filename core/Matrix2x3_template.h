#pragma once

#include "core/Integer_Types.h"

// 2 rows of 3, stored row after row: a 2D linear part in columns 0 and 1
// and a translation column 2.
template <typename T>
struct Matrix2x3_template {
  T m[2][3];

  static const Matrix2x3_template Identity;
  static const Matrix2x3_template Zero;

  friend bool operator==(const Matrix2x3_template &, const Matrix2x3_template &) = default;
};

template <typename T>
const Matrix2x3_template<T> Matrix2x3_template<T>::Identity = {{{T(1), T(0), T(0)}, {T(0), T(1), T(0)}}};
template <typename T>
const Matrix2x3_template<T> Matrix2x3_template<T>::Zero = {};

// Overwrites the linear part with the anticlockwise rotation by a (carrying
// +x toward +y); the translation column is kept.
void Matrix2D_Set_Rotation(Matrix2x3_template<float> &matrix, float a);
// Inverts the linear part in place; the translation column is kept. False,
// and nothing changed, when the determinant is exactly 0.
bool Matrix2D_Invert(Matrix2x3_template<float> &matrix);
