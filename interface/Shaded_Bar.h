#pragma once

#include <cstdint>

class Draw_context;

// The interface's progress and value bars: a horizontal bar split at a
// fraction into a filled and an empty part, each shaded as if lit from
// above and bevelled. Rectangles are in pixels; colours are drawn opaque
// whatever their alpha.
struct Shaded_Rect {
  float left;
  float top;
  float right;
  float bottom;
};

// The fraction is clamped to 0..1.
void Draw_Shaded_Bar(Draw_context &context, const Shaded_Rect &rect, float fraction, uint32_t filledArgb,
                     uint32_t emptyArgb);
// start and end: where this rectangle begins and ends along the whole bar,
// as fractions; they set the shading.
void Draw_Shaded_Rect(Draw_context &context, const Shaded_Rect &rect, uint32_t argb, float start, float end,
                      bool leftEdge, bool rightEdge);
