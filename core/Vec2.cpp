/*
 * Computes length, direction angle and rotation of a float pair; normalising relies on Length
 * being exactly 0 for the zero vector.
 */
#include "core/Vec2.h"

#include "core/Angle_Constants.h"

#include <cmath>

float Vec2<float>::Length() const {
  if (x == 0.0f && y == 0.0f) {
    return 0.0f;
  }
  const float sum = x * x + y * y;
  return std::sqrt(sum);
}

Vec2<float> Vec2<float>::Normalised() const {
  Vec2 copy = *this;
  copy.Normalise();
  return copy;
}

void Vec2<float>::Normalise() {
  const float length = Length();
  if (length == 0.0f) {
    return;
  }
  const float k = 1.0f / length;
  x *= k;
  y *= k;
}

float Vec2<float>::Angle() const {
  if (x == 0.0f) {
    return y > 0.0f ? HALF_PI : THREE_HALF_PI;
  }
  if (y <= 0.0f) {
    if (x < 0.0f) {
      return std::atan(y / x) + PI;
    }
    return TWO_PI - std::atan(-y / x);
  }
  if (x < 0.0f) {
    // Here y is above 0 and divides in place of x: (-1, 1) gives atan(1) + pi/2 = 3pi/4.
    return std::atan(-x / y) + HALF_PI;
  }
  return std::atan(y / x);
}

void Vec2<float>::Rotate(const float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  // Both results need the old x and y, so neither is stored yet.
  const float newX = c * x - s * y;
  const float newY = c * y + s * x;
  x = newX;
  y = newY;
}
