#pragma once

#include "core/Integer_Types.h"

// Four numbers laid out exactly as {x, y, z, w}: homogeneous points and
// 16-byte records for the vector kernels.
template <typename T>
struct Vec4 {
  T x;
  T y;
  T z;
  T w;

  static const Vec4 Zero;
  static const Vec4 One;

  friend bool operator==(const Vec4 &, const Vec4 &) = default;
};

template <typename T>
const Vec4<T> Vec4<T>::Zero = {T(0), T(0), T(0), T(0)};
template <typename T>
const Vec4<T> Vec4<T>::One = {T(1), T(1), T(1), T(1)};

static_assert(sizeof(Vec4<float>) == 16);
