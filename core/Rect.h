#pragma once

// A screen or view rectangle: left, top, right, bottom. Empty when
// x0 >= x1 or y0 >= y1.
struct Rect {
  float x0;
  float y0;
  float x1;
  float y1;

  bool Is_Empty() const { return x0 >= x1 || y0 >= y1; }

  friend bool operator==(const Rect &, const Rect &) = default;
};

// A 2D segment from its start; the end point is start + delta.
struct Segment_2D {
  float start_x;
  float start_y;
  float delta_x;
  float delta_y;
};

// Clips r to clip in place; true when something is left.
bool Rect_Intersect(const Rect &clip, Rect &r);
// Moves each edge of r that lies outside clip onto clip's edge, and tells in
// moved how far each edge went (0 for an edge that stayed, so moved.x0 and
// moved.y0 are never negative, moved.x1 and moved.y1 never positive). False,
// nothing changed, when either rectangle is empty; otherwise true when r is
// not empty afterwards.
bool Rect_Clip_With_Offsets(const Rect &clip, Rect &r, Rect &moved);
// Shortens the segment in place to its part inside clip, ends that were cut
// landing 0.01 inside the crossed edge. False when it lies outside.
bool Clip_Segment_To_Rectangle(const Rect &clip, Segment_2D &segment);
