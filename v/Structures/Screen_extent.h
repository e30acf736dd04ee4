#pragma once

#include "core/Rect.h"

// Half the width and height of a viewport in pixels; the viewport itself is
// the rectangle from (0, 0) to twice these.
struct Screen_extent {
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;

  // Shortens the segment to its part inside the viewport; false when
  // nothing of it is inside.
  bool Clip_Segment(Segment_2D &segment) const;
};
