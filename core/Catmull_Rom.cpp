/*
 * Evaluates the segment's cubic in Horner form; t = 0 leaves p1, and t = 1 sums to p2.
 */
#include "core/Catmull_Rom.h"

float Catmull_Rom(const Catmull_Rom_Segment &s, const float t) {
  const float a = 0.5f * s.p3 - 1.5f * s.p2 + 1.5f * s.p1 - 0.5f * s.p0;
  const float b = s.p0 + 2.0f * s.p2 - 0.5f * s.p3 - 2.5f * s.p1;
  const float k = 0.5f * s.p2 - 0.5f * s.p0;
  return t * (t * (t * a + b) + k) + s.p1;
}
