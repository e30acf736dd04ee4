/*
 * Draws a bar as two shaded rectangles that meet at one pixel column. Draw_Shaded_Bar finds that
 * column and tells each part which stretch of the whole bar it covers, so the shading runs on
 * across the split and only the bar's outer ends get a vertical edge line.
 */
#include "interface/Shaded_Bar.h"

#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>
#include <cmath>

namespace {

// Each of red, green and blue times the factor, kept to its low byte.
Colour Scaled(const uint32_t argb, const float factor) {
  const auto channel = [factor](const uint32_t value) {
    return static_cast<uint32_t>(std::lround(static_cast<float>(value & 0xFFu) * factor));
  };
  Colour colour;
  colour.Set_ARGB(255, channel(argb >> 16), channel(argb >> 8), channel(argb));
  return colour;
}

}  // namespace

void Draw_Shaded_Bar(Draw_context &context, const Shaded_Rect &rect, const float fraction, const uint32_t filledArgb,
                     const uint32_t emptyArgb) {
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  // Both parts share this rounded value, so they leave no gap: from 10 to 110 at 0.255 it is 35.5,
  // floored to 35.
  const float split = std::floor(rect.left + (rect.right - rect.left) * f);
  const float left = std::floor(rect.left);
  const float top = std::floor(rect.top);
  const float right = std::floor(rect.right);
  const float bottom = std::floor(rect.bottom);
  // An empty part is skipped, and a part that fills the bar draws both end edges.
  if (f > 0.0f) {
    Draw_Shaded_Rect(context, {left, top, split, bottom}, filledArgb, 0.0f, f, true, f == 1.0f);
  }
  if (f < 1.0f) {
    Draw_Shaded_Rect(context, {split, top, right, bottom}, emptyArgb, f, 1.0f, f == 0.0f, true);
  }
}

void Draw_Shaded_Rect(Draw_context &context, const Shaded_Rect &rect, const uint32_t argb, const float start,
                      const float end, const bool leftEdge, const bool rightEdge) {
  // Along the whole bar one pair of factors falls from 1.1 to 1.05 and the other from 1.05 to 0.9.
  // A part starting at 0.5 begins with 1.075 and 0.975.
  context.Fill_Rect(rect.left, rect.top, rect.right, rect.bottom, Scaled(argb, 1.1f - 0.05f * start),
                    Scaled(argb, 1.1f - 0.05f * end), Scaled(argb, 1.05f - 0.15f * start),
                    Scaled(argb, 1.05f - 0.15f * end));
  const float height = rect.bottom - rect.top;
  // A bar this thin keeps its fill but gets no bevel.
  if (height <= 2.0f) {
    return;
  }
  const Colour light = Scaled(argb, 1.2f);
  const Colour dark = Scaled(argb, 0.8f);
  const float width = rect.right - rect.left + 1.0f;
  context.Draw_Line(rect.left, rect.top, width, 0.0f, light);
  context.Draw_Line(rect.left, rect.bottom, width, 0.0f, dark);
  if (leftEdge) {
    context.Draw_Line(rect.left, rect.top, 0.0f, height + 1.0f, light);
  }
  if (rightEdge) {
    context.Draw_Line(rect.right, rect.top, 0.0f, height + 1.0f, dark);
  }
}
