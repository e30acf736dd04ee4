#include "PelmWindows/CPwWindow_CCloseButton.h"

#include "v/Structures/Draw_context.h"

#include <utility>

namespace {

constexpr uint32_t CROSS_COLOUR = 0xFF000000;

// The triangle turned clockwise on the screen (y downward), the way the
// drawing context shows it: the two bars of the cross run opposite ways.
void Fill_Triangle(Draw_context &context, const Vec2<float> &a, Vec2<float> b, Vec2<float> c) {
  const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (turn < 0.0f) {
    std::swap(b, c);
  }
  const Colour colour(CROSS_COLOUR);
  context.Draw_Triangle(a, b, c, colour, colour, colour);
}

// The quadrilateral a, b, c, d as two triangles.
void Fill_Bar(Draw_context &context, const Vec2<float> &a, const Vec2<float> &b, const Vec2<float> &c,
              const Vec2<float> &d) {
  Fill_Triangle(context, a, b, c);
  Fill_Triangle(context, a, c, d);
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
