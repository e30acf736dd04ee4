/*
 * Clips rectangles and segments against a rectangle whose y grows downward. Rectangles are cut
 * edge by edge with plain comparisons. Segments are cut in rounds: both ends are classified by
 * outcode, the segment is accepted or rejected if that settles it, and otherwise one end is moved
 * to a crossed edge and the new segment is classified again.
 */
#include "core/Rect.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Outcode bits of a point against the rectangle.
constexpr unsigned int OUTCODE_ABOVE = 8;
constexpr unsigned int OUTCODE_BELOW = 4;
constexpr unsigned int OUTCODE_RIGHT = 2;
constexpr unsigned int OUTCODE_LEFT = 1;

// Segments clip to lines just inside the edges, so that a clipped end point
// counts as inside on the next round despite rounding.
constexpr float EDGE_INSET = 0.01f;
// A segment still undecided after this many rounds is dropped.
constexpr int CLIP_ROUNDS = 11;

struct Point_2D {
  float x;
  float y;
};

// A point on an edge counts as inside. Past a corner two bits are set, for example 9 for above and
// left.
unsigned int Outcode(const Rect &clip, const Point_2D &p) {
  unsigned int code = 0;
  if (p.y < clip.y0) {
    code |= OUTCODE_ABOVE;
  } else if (p.y > clip.y1) {
    code |= OUTCODE_BELOW;
  }
  if (p.x > clip.x1) {
    code |= OUTCODE_RIGHT;
  } else if (p.x < clip.x0) {
    code |= OUTCODE_LEFT;
  }
  return code;
}

unsigned int First_Edge(const unsigned int codes) {
  for (const unsigned int edge : {OUTCODE_ABOVE, OUTCODE_BELOW, OUTCODE_RIGHT, OUTCODE_LEFT}) {
    if ((codes & edge) != 0) {
      return edge;
    }
  }
  return 0;
}

Point_2D Crossing(const Rect &clip, const Segment_2D &s, const unsigned int edge) {
  if (edge == OUTCODE_ABOVE || edge == OUTCODE_BELOW) {
    const float y = edge == OUTCODE_ABOVE ? clip.y0 + EDGE_INSET : clip.y1 - EDGE_INSET;
    // No division by zero: the caller has ruled out both ends being beyond this edge, so they
    // differ in y. The same holds for x below.
    return {(y - s.start_y) / s.delta_y * s.delta_x + s.start_x, y};
  }
  const float x = edge == OUTCODE_RIGHT ? clip.x1 - EDGE_INSET : clip.x0 + EDGE_INSET;
  return {x, (x - s.start_x) / s.delta_x * s.delta_y + s.start_y};
}

}  // namespace

bool Rect_Intersect(const Rect &clip, Rect &r) {
  r = {std::max(r.x0, clip.x0), std::max(r.y0, clip.y0), std::min(r.x1, clip.x1), std::min(r.y1, clip.y1)};
  // Rectangles that do not meet leave r with crossed edges, such as x0 = 12 and x1 = 10, which
  // count as empty.
  return !r.Is_Empty();
}

bool Rect_Clip_With_Offsets(const Rect &clip, Rect &r, Rect &moved) {
  if (clip.Is_Empty() || r.Is_Empty()) {
    return false;
  }
  moved = {0.0f, 0.0f, 0.0f, 0.0f};
  if (r.x0 < clip.x0) {
    // With clip from 0 to 10 and r from -3 to 12, moved.x0 becomes 3 and moved.x1 becomes -2.
    moved.x0 = clip.x0 - r.x0;
    r.x0 = clip.x0;
  }
  if (r.y0 < clip.y0) {
    moved.y0 = clip.y0 - r.y0;
    r.y0 = clip.y0;
  }
  if (r.x1 > clip.x1) {
    moved.x1 = clip.x1 - r.x1;
    r.x1 = clip.x1;
  }
  if (r.y1 > clip.y1) {
    moved.y1 = clip.y1 - r.y1;
    r.y1 = clip.y1;
  }
  return !r.Is_Empty();
}

bool Clip_Segment_To_Rectangle(const Rect &clip, Segment_2D &segment) {
  for (int round = 0; round < CLIP_ROUNDS; ++round) {
    const Point_2D start = {segment.start_x, segment.start_y};
    const Point_2D end = {segment.start_x + segment.delta_x, segment.start_y + segment.delta_y};
    const unsigned int startCode = Outcode(clip, start);
    const unsigned int endCode = Outcode(clip, end);
    // A shared bit puts both ends beyond the same edge, so no part can be inside.
    if ((startCode & endCode) != 0) {
      return false;
    }
    if ((startCode | endCode) == 0) {
      return true;
    }
    const unsigned int edge = First_Edge(startCode | endCode);
    const Point_2D crossing = Crossing(clip, segment, edge);
    if ((startCode & edge) != 0 || endCode == 0) {
      // The delta is taken anew to keep the far end in place: from (-5, 5) with delta (10, 0) and
      // a left edge at 0, the start becomes (0.01, 5) and the delta (4.99, 0).
      segment = {crossing.x, crossing.y, end.x - crossing.x, end.y - crossing.y};
    } else {
      segment.delta_x = crossing.x - start.x;
      segment.delta_y = crossing.y - start.y;
    }
  }
  // The segment may already have been shortened by earlier rounds, here as at the rejection above.
  return false;
}
