#pragma once

#include "core/Vector_Kernels.h"

// Single-element steps shared by the reference forms and the element-by-element
// tails of the faster forms, so that both compute alike.

// r = 1/w; ((x*r + 1)*sx + ox, (1 - y*r)*sy + oy, z*r, r).
inline Vec4<float> Project_Vec4(const Vec4<float> &v, const Viewport_record &viewport) {
  const float r = 1.0f / v.w;
  return {(v.x * r + 1.0f) * viewport.sx + viewport.ox, (1.0f - v.y * r) * viewport.sy + viewport.oy, v.z * r, r};
}

// The coordinate of vertex i in one packed stream.
inline float Decode_Packed_Coordinate(const Packed_Position_Stream &stream, const uInt32 i) {
  const uInt32 word = stream.words[i / 3];
  switch (i % 3) {
    case 0:
      return stream.base + stream.scale10 * static_cast<float>(word & 0x3FFu);
    case 1:
      return stream.base + stream.scale11 * static_cast<float>((word >> 10) & 0x7FFu);
    default:
      return stream.base + stream.scale11 * static_cast<float>(word >> 21);
  }
}

inline float Blend_Packed_Coordinate(const Packed_Position_Stream &a, const Packed_Position_Stream &b, const float t,
                                     const uInt32 i) {
  const float from = Decode_Packed_Coordinate(a, i);
  const float to = Decode_Packed_Coordinate(b, i);
  return from + t * (to - from);
}
