#pragma once

#include "core/Integer_Types.h"

class Keyword_Table;

// Three numbers laid out exactly as {x, y, z}, so arrays of them go to the
// vector kernels as they are. Only the float instance has operations; the
// others hold numbers.
template <typename T>
struct Vec3 {
  T x;
  T y;
  T z;

  static const Vec3 Zero;
  static const Vec3 One;
  // A table knowing one word, the instance's name, under a fixed id. Only
  // built for the ten element types.
  static const Keyword_Table Type_Names;

  friend bool operator==(const Vec3 &, const Vec3 &) = default;
};

template <typename T>
const Vec3<T> Vec3<T>::Zero = {T(0), T(0), T(0)};
template <typename T>
const Vec3<T> Vec3<T>::One = {T(1), T(1), T(1)};

// The position and direction type of the whole game: y is up, a place on the
// ground is given by x and z. All arithmetic is single precision; angles are
// radians.
template <>
struct Vec3<float> {
  float x;
  float y;
  float z;

  static const Vec3 Zero;
  static const Vec3 One;
  static const Keyword_Table Type_Names;

  friend bool operator==(const Vec3 &, const Vec3 &) = default;

  float Dot(const Vec3 &b) const { return x * b.x + y * b.y + z * b.z; }
  // Exactly 0 for the zero vector.
  float Length() const;
  // In place; the zero vector stays zero rather than turning into NaNs.
  void Normalise();
  Vec3 Normalised() const;
  // The reciprocal is taken once, so the three quotients round alike.
  Vec3 Divided(float s) const;
  Vec3 Scaled(float f) const { return {f * x, f * y, f * z}; }
  // The reverse of a vector or of a plane's normal.
  static Vec3 Negated_From(const Vec3 &record) { return {-record.x, -record.y, -record.z}; }

  // Angle in [-pi, pi] between two unit vectors (they are not normalised
  // here): positive for the turn from +x towards +z.
  float Signed_Angle_To(const Vec3 &b) const;
  // As Signed_Angle_To, for vectors of any length; a zero vector, which
  // normalises to zero, is taken as perpendicular to everything.
  float Angle_Between(const Vec3 &b) const;

  // The direction that the angles a, b, c give; (0, 0, 0) gives +z.
  void Set_From_Angles(float a, float b, float c);
  // Each angle is 0 where the two components it looks at are both 0.
  void Get_X_And_Z_Angles(float &first, float &second) const;
  // Note that each zero test looks at z and one other component, not at the
  // pair handed to Vec2::Angle.
  void Get_Heading_And_Pitch(float &pitch, float &heading) const;
  // Keeps this unit direction within the angle phi of the unit direction b:
  // when further away it moves along the great circle towards b until it is
  // phi from b. Exactly opposite directions span no one great circle: the
  // caller picks a side first.
  void Turn_Towards(const Vec3 &b, float phi);
};

inline constexpr Vec3<float> Vec3<float>::Zero = {0.0f, 0.0f, 0.0f};
inline constexpr Vec3<float> Vec3<float>::One = {1.0f, 1.0f, 1.0f};

// Each instance's type word is defined with the others in Vec_Type_Names.cpp.
template <>
const Keyword_Table Vec3<double>::Type_Names;
template <>
const Keyword_Table Vec3<uInt64>::Type_Names;
template <>
const Keyword_Table Vec3<uInt32>::Type_Names;
template <>
const Keyword_Table Vec3<uInt16>::Type_Names;
template <>
const Keyword_Table Vec3<uInt8>::Type_Names;
template <>
const Keyword_Table Vec3<Int64>::Type_Names;
template <>
const Keyword_Table Vec3<Int32>::Type_Names;
template <>
const Keyword_Table Vec3<Int16>::Type_Names;
template <>
const Keyword_Table Vec3<Int8>::Type_Names;

static_assert(sizeof(Vec3<float>) == 12);

// How far a climbs above b: 0 for horizontal directions, +-pi/2 for straight
// up or down.
float Vec3_Y_Angle_Difference(const Vec3<float> &a, const Vec3<float> &b);
