#pragma once

// One segment of a uniform Catmull-Rom spline (tension 0.5): the values at
// four consecutive control points; the segment runs from p1 (t = 0) to p2
// (t = 1). Camera paths are evaluated with it.
struct Catmull_Rom_Segment {
  float p0;
  float p1;
  float p2;
  float p3;
};

float Catmull_Rom(const Catmull_Rom_Segment &segment, float t);
