/*
 * Holds a 2x2 matrix of any element type with ready-made identity and zero constants.
 */
#pragma once

#include "core/Integer_Types.h"

// 2 rows of 2, stored row after row.
template <typename T>
struct Matrix2x2_template {
  T m[2][2];

  static const Matrix2x2_template Identity;
  static const Matrix2x2_template Zero;

  friend bool operator==(const Matrix2x2_template &, const Matrix2x2_template &) = default;
};

// Defined outside the struct, whose type is incomplete within its own body.
template <typename T>
const Matrix2x2_template<T> Matrix2x2_template<T>::Identity = {{{T(1), T(0)}, {T(0), T(1)}}};
template <typename T>
const Matrix2x2_template<T> Matrix2x2_template<T>::Zero = {};
