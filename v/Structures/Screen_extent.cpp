/*
 * Doubles the half sizes into a full rectangle and clips against it.
 */
#include "v/Structures/Screen_extent.h"

bool Screen_extent::Clip_Segment(Segment_2D &segment) const {
  const Rect viewport = {0.0f, 0.0f, 2.0f * halfWidth, 2.0f * halfHeight};
  return Clip_Segment_To_Rectangle(viewport, segment);
}
