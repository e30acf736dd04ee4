#pragma once

#include "core/Integer_Types.h"

class Keyword_Table;

// A pair of numbers: a 2D position, size or ground-plane direction. A plain
// aggregate laid out exactly as {x, y}, so arrays of it go to the vector
// kernels as they are. Only the float instance has operations; the others
// hold numbers.
template <typename T>
struct Vec2 {
  T x;
  T y;

  static const Vec2 Zero;
  static const Vec2 One;
  // A table knowing one word, the instance's name, under a fixed id. Only
  // built for the ten element types.
  static const Keyword_Table Type_Names;

  friend bool operator==(const Vec2 &, const Vec2 &) = default;
};

template <typename T>
const Vec2<T> Vec2<T>::Zero = {T(0), T(0)};
template <typename T>
const Vec2<T> Vec2<T>::One = {T(1), T(1)};

// The workhorse instance. All arithmetic is single precision; angles are
// radians, anticlockwise from +x.
template <>
struct Vec2<float> {
  float x;
  float y;

  static const Vec2 Zero;
  static const Vec2 One;
  static const Keyword_Table Type_Names;

  friend bool operator==(const Vec2 &, const Vec2 &) = default;

  // Exactly 0 for the zero vector.
  float Length() const;
  // Unit copy; the zero vector stays zero rather than turning into NaNs.
  Vec2 Normalised() const;
  void Normalise();
  // Direction in (0, 2pi]: +x itself is 2pi, and the zero vector 3pi/2.
  float Angle() const;
  // Anticlockwise by a radians, in place.
  void Rotate(float a);
  // A quarter turn clockwise.
  Vec2 Perpendicular() const { return {y, -x}; }
};

inline constexpr Vec2<float> Vec2<float>::Zero = {0.0f, 0.0f};
inline constexpr Vec2<float> Vec2<float>::One = {1.0f, 1.0f};

// Each instance's type word is defined with the others in Vec_Type_Names.cpp.
template <>
const Keyword_Table Vec2<double>::Type_Names;
template <>
const Keyword_Table Vec2<uInt64>::Type_Names;
template <>
const Keyword_Table Vec2<uInt32>::Type_Names;
template <>
const Keyword_Table Vec2<uInt16>::Type_Names;
template <>
const Keyword_Table Vec2<uInt8>::Type_Names;
template <>
const Keyword_Table Vec2<Int64>::Type_Names;
template <>
const Keyword_Table Vec2<Int32>::Type_Names;
template <>
const Keyword_Table Vec2<Int16>::Type_Names;
template <>
const Keyword_Table Vec2<Int8>::Type_Names;

static_assert(sizeof(Vec2<float>) == 8);
