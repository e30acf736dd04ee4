#include "PelmWindows/CPwWindow_CCloseButton.h"

#include "v/Structures/Draw_context.h"

namespace {

constexpr uint32_t CROSS_COLOUR = 0xFF000000;

// The quadrilateral a, b, c, d as two triangles.
void Fill_Bar(Draw_context &context, const Vec2<float> &a, const Vec2<float> &b, const Vec2<float> &c,
              const Vec2<float> &d) {
  const Colour colour(CROSS_COLOUR);
  context.Draw_Triangle(a, b, c, colour, colour, colour);
  context.Draw_Triangle(a, c, d, colour, colour, colour);
}

}  // namespace

void CPwWindow::CCloseButton::Draw(Draw_context &context) {
  CPwButton::Draw(context);
  float l = 0.0f;
  float t = 0.0f;
  float r = 0.0f;
  float b = 0.0f;
  GetScreenRect(l, t, r, b);
  if (IsPressed()) {
    // The cross sinks with the face.
    l += 1.0f;
    t += 1.0f;
    r += 1.0f;
    b += 1.0f;
  }
  Fill_Bar(context, {l + 5, t + 4}, {r - 4, b - 5}, {r - 5, b - 4}, {l + 4, t + 5});
  Fill_Bar(context, {r - 5, t + 4}, {l + 4, b - 5}, {l + 5, b - 4}, {r - 4, t + 5});
}
