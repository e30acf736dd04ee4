/*
 * Clips a line in homogeneous coordinates before any division by w. Each end gets a bit code of
 * the planes it lies outside, and the loop cuts plane by plane, updating the code of the end it
 * moves, until both codes are clear or one plane excludes both ends.
 */
#include "v/Rasteriser/DirectX_8/Homogeneous_Line_Clip.h"

#include <cstdint>

namespace {

constexpr uint32_t LINE_BEHIND = 0x40;
constexpr uint32_t LINE_LEFT = 0x1;
constexpr uint32_t LINE_RIGHT = 0x2;
constexpr uint32_t LINE_BELOW = 0x4;
constexpr uint32_t LINE_ABOVE = 0x8;
constexpr uint32_t LINE_NEAR = 0x10;
constexpr uint32_t LINE_FAR = 0x20;

uint32_t Clip_Code(const Vec4<float> &p) {
  uint32_t code = 0;
  if (p.w < 0.0f) {
    code |= LINE_BEHIND;
  }
  if (p.x < -p.w) {
    code |= LINE_LEFT;
  } else if (p.x > p.w) {
    code |= LINE_RIGHT;
  }
  if (p.y < -p.w) {
    code |= LINE_BELOW;
  } else if (p.y > p.w) {
    code |= LINE_ABOVE;
  }
  if (p.z < 0.0f) {
    code |= LINE_NEAR;
  } else if (p.z > p.w) {
    code |= LINE_FAR;
  }
  return code;
}

// How far inside the plane the point lies: negative outside.
float Inside_Distance(const uint32_t plane, const Vec4<float> &p) {
  switch (plane) {
    case LINE_BEHIND: return p.w;
    case LINE_LEFT: return p.w + p.x;
    case LINE_RIGHT: return p.w - p.x;
    case LINE_BELOW: return p.w + p.y;
    case LINE_ABOVE: return p.w - p.y;
    default: return p.z;
  }
}

// Moves the outside end onto the plane along the segment towards the other.
void Move_Onto_Plane(const uint32_t plane, Clip_Space_Point &outside, const Clip_Space_Point &inside) {
  // For an outside end dOut is negative, and with dIn at 0 or more the divisor cannot be zero.
  // Cutting x = -2 against x = 2 on the left plane, both with w = 1, gives -1 and 3, so t = 0.25
  // and x becomes -1.
  const float dOut = Inside_Distance(plane, outside.position);
  const float dIn = Inside_Distance(plane, inside.position);
  const float t = dOut / (dOut - dIn);
  const Vec4<float> &o = outside.position;
  const Vec4<float> &i = inside.position;
  outside.position = {o.x + t * (i.x - o.x), o.y + t * (i.y - o.y), o.z + t * (i.z - o.z), o.w + t * (i.w - o.w)};
  outside.colour.Lerp(outside.colour, inside.colour, t);
}

}  // namespace

// Both points are changed in place, so they may have been moved even when the result is false.
bool Clip_Homogeneous_Line(Clip_Space_Point &a, Clip_Space_Point &b) {
  // The w plane comes first because a negative w swaps the bounds -w and w that the side tests
  // use.
  static constexpr uint32_t PLANES[] = {LINE_BEHIND, LINE_LEFT, LINE_RIGHT, LINE_BELOW, LINE_ABOVE, LINE_NEAR};
  uint32_t codeA = Clip_Code(a.position);
  uint32_t codeB = Clip_Code(b.position);
  uint32_t handled = 0;
  for (const uint32_t plane : PLANES) {
    if ((codeA | codeB) == 0) {
      return true;
    }
    // Both ends lie outside the same plane, so nothing between them can be inside. The far bit
    // counts here too.
    if ((codeA & codeB) != 0) {
      return false;
    }
    handled |= plane;
    if ((codeA & plane) != 0) {
      Move_Onto_Plane(plane, a, b);
      // Rounding must not bring back a plane already cut.
      codeA = Clip_Code(a.position) & ~handled;
    } else if ((codeB & plane) != 0) {
      Move_Onto_Plane(plane, b, a);
      codeB = Clip_Code(b.position) & ~handled;
    }
  }
  // Only the far plane can be left, and it is not cut.
  return (codeA | codeB) == 0;
}
