// The game skin's frame artwork: three-line borders, corner ornaments,
// joints, bevels and fills.

#include "PelmWindows/CQuellvaneSkin.h"

#include "PelmWindows/CPwWidget.h"
#include "v/Structures/Draw_context.h"

#include <cmath>

namespace {

// One line of an ornament or joint, relative to its corner: it starts at
// (dx, dy) and runs by (ex, ey).
struct Stroke {
  float dx, dy, ex, ey;
  uint32_t argb;
};

constexpr uint32_t G = CQuellvaneSkin::GOLD;
constexpr uint32_t S = CQuellvaneSkin::SHADOW;
constexpr uint32_t D = CQuellvaneSkin::DARK;
constexpr uint32_t L = CQuellvaneSkin::LIGHT;
constexpr uint32_t H = CQuellvaneSkin::GLINT;

// Each ornament is anchored where two gold edge lines meet. With the corner at 100, 50, the stroke
// {6, -2, -9, 0} starts at 106, 48 and runs left to 97, 48.
constexpr Stroke TOP_LEFT_ORNAMENT[] = {
    {6, 0, 0, -2, G},  {6, -2, -9, 0, G}, {-2, -2, 0, 8, G},  {-2, 6, 3, 0, G},   {0, 0, 0, 6, G},
    {0, 0, 6, 0, G},   {-1, -1, 7, 0, S}, {-1, -1, 0, 7, S},  {7, -2, 0, -2, D},  {-1, 7, -3, 0, D},
    {-3, -2, 0, 9, L}, {-2, -3, 9, 0, L}, {-3, -3, 1, 0, H},
};
// The gold and shadow strokes mirror the top left ones from left to right, but the light and dark
// ones do not: light stays on the left and top of the shape and dark on its right and bottom, as
// if lit from the top left. A changed stroke has to keep to that in all four tables.
constexpr Stroke TOP_RIGHT_ORNAMENT[] = {
    {-6, 0, 0, -2, G}, {-6, -2, 9, 0, G}, {2, -2, 0, 8, G},  {2, 6, -3, 0, G},   {0, 0, 0, 6, G},
    {0, 0, -6, 0, G},  {1, -1, -7, 0, S}, {1, -1, 0, 7, S},  {-7, -1, 0, -2, L}, {-6, -3, 9, 0, L},
    {3, -3, 0, 10, D}, {1, 7, 3, 0, D},   {-7, -3, 1, 0, H},
};
constexpr Stroke BOTTOM_LEFT_ORNAMENT[] = {
    {6, 0, 0, 2, G},   {6, 2, -9, 0, G},  {-2, 2, 0, -8, G},  {-2, -6, 3, 0, G}, {0, 0, 0, -6, G},
    {0, 0, 6, 0, G},   {-1, 1, 7, 0, S},  {-1, 1, 0, -7, S},  {-1, -7, -2, 0, L}, {-3, -6, 0, 9, L},
    {-3, 3, 11, 0, D}, {7, 2, 0, -2, D},  {-3, -7, 1, 0, H},
};
constexpr Stroke BOTTOM_RIGHT_ORNAMENT[] = {
    {-6, 0, 0, 2, G},  {-6, 2, 9, 0, G},  {2, 2, 0, -8, G},   {2, -6, -3, 0, G}, {0, 0, 0, -6, G},
    {0, 0, -6, 0, G},  {1, 1, -7, 0, S},  {1, 1, 0, -7, S},   {3, 3, -11, 0, D}, {3, 3, 0, -11, D},
    {-7, 2, 0, -2, L}, {1, -7, 2, 0, L},  {-1, -1, 1, 0, H},
};
// The joints are much smaller than the ornaments: their strokes stay within two pixels of the
// corner.
constexpr Stroke TOP_RIGHT_JOINT[] = {
    {-1, 0, -1, 0, G}, {-1, 1, -1, 0, D}, {0, -1, 1, 0, L}, {1, 0, 0, -2, D},
};
constexpr Stroke BOTTOM_RIGHT_JOINT[] = {
    {0, 0, 1, 0, G}, {1, 1, -2, 0, D}, {1, 1, 0, -2, D}, {-1, -1, 0, -1, H},
};

// The array is taken by reference so that its length is deduced and a table can gain or lose
// strokes freely. Strokes are drawn in table order, so a later one lies over an earlier one where
// they cross.
template <size_t N>
void Strokes(Draw_context &context, const float x, const float y, const Stroke (&strokes)[N]) {
  for (const Stroke &stroke : strokes) {
    context.Draw_Line(x + stroke.dx, y + stroke.dy, stroke.ex, stroke.ey, Colour(stroke.argb));
  }
}

// How far the thick line's four dark passes are shifted from the gold one.
constexpr float THICK_LINE_SHIFT = 0.3f;

}  // namespace

CQuellvaneSkin::Pixels CQuellvaneSkin::Of(const CPwWidget &widget) {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  widget.GetScreenRect(left, top, right, bottom);
  return Truncated(left, top, right, bottom);
}

// Truncation goes towards zero, and each side is cut on its own: 10.2 to 20.9 becomes 10 to 20,
// while -0.5 becomes 0 rather than -1. A rectangle already in whole pixels passes unchanged, so
// truncating twice does no harm.
CQuellvaneSkin::Pixels CQuellvaneSkin::Truncated(const float left, const float top, const float right,
                                                 const float bottom) {
  return {std::trunc(left), std::trunc(top), std::trunc(right), std::trunc(bottom)};
}

// Width and height each shrink by twice the amount; with an inset of 3 a rectangle needs more than
// 6 pixels each way to leave any face.
CQuellvaneSkin::Pixels CQuellvaneSkin::Inset(const Pixels &rect, const float by) {
  return {rect.l + by, rect.t + by, rect.r - by, rect.b - by};
}

void CQuellvaneSkin::Fill(Draw_context &context, const Pixels &rect, const uint32_t argb) {
  // The fill takes four colours; passing the same one for each keeps it flat.
  const Colour colour(argb);
  context.Fill_Rect(rect.l, rect.t, rect.r, rect.b, colour, colour, colour, colour);
}

// The last two coordinates are the line's extent, not its end point, so a vertical line has dx 0
// and its height as dy.
void CQuellvaneSkin::Line(Draw_context &context, const float x, const float y, const float dx, const float dy,
                          const uint32_t argb) {
  context.Draw_Line(x, y, dx, dy, Colour(argb));
}

void CQuellvaneSkin::Pixel(Draw_context &context, const float x, const float y, const uint32_t argb) {
  Line(context, x, y, 1.0f, 0.0f, argb);
}

void CQuellvaneSkin::Three_Line_Edges(Draw_context &context, const Pixels &rect) {
  const float width = rect.r - rect.l;
  const float height = rect.b - rect.t;
  // Light outside and dark inside on the top and left; the same offsets put
  // the light line inside on the bottom and right.
  for (const float y : {rect.t, rect.b}) {
    // For a bottom edge at 200 the light line lies at 199, inside the frame, and the dark one at
    // 201, just outside it.
    Line(context, rect.l, y - 1.0f, width, 0.0f, LIGHT);
    Line(context, rect.l, y, width, 0.0f, GOLD);
    Line(context, rect.l, y + 1.0f, width, 0.0f, DARK);
  }
  for (const float x : {rect.l, rect.r}) {
    Line(context, x - 1.0f, rect.t, 0.0f, height, LIGHT);
    Line(context, x, rect.t, 0.0f, height, GOLD);
    Line(context, x + 1.0f, rect.t, 0.0f, height, DARK);
  }
}

void CQuellvaneSkin::Corner_Ornaments(Draw_context &context, const Pixels &rect) {
  Strokes(context, rect.l, rect.t, TOP_LEFT_ORNAMENT);
  Strokes(context, rect.r, rect.t, TOP_RIGHT_ORNAMENT);
  Strokes(context, rect.l, rect.b, BOTTOM_LEFT_ORNAMENT);
  Strokes(context, rect.r, rect.b, BOTTOM_RIGHT_ORNAMENT);
}

void CQuellvaneSkin::Top_Right_Joint(Draw_context &context, const float x, const float y) {
  Strokes(context, x, y, TOP_RIGHT_JOINT);
}

void CQuellvaneSkin::Bottom_Right_Joint(Draw_context &context, const float x, const float y) {
  Strokes(context, x, y, BOTTOM_RIGHT_JOINT);
}

void CQuellvaneSkin::Raised_Bevel(Draw_context &context, const Pixels &rect) {
  const float width = rect.r - rect.l;
  const float height = rect.b - rect.t;
  // The gold frame lies on the rectangle itself, with the light and dark lines one pixel outside
  // it. The bevel therefore needs a free pixel all around.
  context.Frame_Rect_Corners(rect.l, rect.t, rect.r, rect.b, Colour(GOLD));
  Line(context, rect.l - 1.0f, rect.t, 0.0f, height, LIGHT);
  Line(context, rect.l, rect.t - 1.0f, width, 0.0f, LIGHT);
  Line(context, rect.r + 1.0f, rect.t, 0.0f, height, DARK);
  Line(context, rect.l, rect.b + 1.0f, width, 0.0f, DARK);
  Pixel(context, rect.l - 1.0f, rect.t - 1.0f, GLINT);
}

void CQuellvaneSkin::Sunken_Bevel(Draw_context &context, const Pixels &rect) {
  const float width = rect.r - rect.l;
  const float height = rect.b - rect.t;
  // Here the gold frame is the part that lies one pixel outside, and the light and dark lines run
  // on the rectangle's own edges. Dark is now at the top and left, and the glint moves to the
  // bottom right, which makes the face look pushed in. The overall reach is the same as that of
  // the raised bevel, so switching between the two does not change the space a button takes.
  context.Frame_Rect_Corners(rect.l - 1.0f, rect.t - 1.0f, rect.r + 1.0f, rect.b + 1.0f, Colour(GOLD));
  Line(context, rect.l, rect.b, width, 0.0f, LIGHT);
  Line(context, rect.r, rect.t, 0.0f, height, LIGHT);
  Line(context, rect.l, rect.t, 0.0f, height, DARK);
  Line(context, rect.l, rect.t, width, 0.0f, DARK);
  Pixel(context, rect.r, rect.b, GLINT);
}

void CQuellvaneSkin::Thick_Line(Draw_context &context, const float x0, const float y0, const float x1,
                                const float y1) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  // Four dark copies are shifted diagonally by 0.3 pixels: a line starting at 10, 20 is drawn from
  // 10.3, 20.3, from 10.3, 19.7, from 9.7, 20.3 and from 9.7, 19.7. The gold line must come last,
  // or the dark ones would cover it.
  for (const float sx : {THICK_LINE_SHIFT, -THICK_LINE_SHIFT}) {
    for (const float sy : {THICK_LINE_SHIFT, -THICK_LINE_SHIFT}) {
      Line(context, x0 + sx, y0 + sy, dx, dy, DARK);
    }
  }
  Line(context, x0, y0, dx, dy, GOLD);
}

void CQuellvaneSkin::Arrow(Draw_context &context, const Pixels &rect, const float points[6]) {
  const float w = rect.r - rect.l;
  const float h = rect.b - rect.t;
  const Colour colour(ARROW);
  // The points are three x and y pairs, as fractions of the rectangle. In a button of 20 by 20 at
  // 100, 100 the pair 0.7, 0.3 lands on 114, 106.
  context.Draw_Triangle({rect.l + points[0] * w, rect.t + points[1] * h},
                        {rect.l + points[2] * w, rect.t + points[3] * h},
                        {rect.l + points[4] * w, rect.t + points[5] * h}, colour, colour, colour);
}

void CQuellvaneSkin::DrawBorder(Draw_context &context, const float left, const float top, const float right,
                                const float bottom) const {
  const Pixels rect = Truncated(left, top, right, bottom);
  Three_Line_Edges(context, rect);
  // Drawn after the edges, so that the ornaments lie over the straight lines they decorate.
  Corner_Ornaments(context, rect);
}

void CQuellvaneSkin::DrawBorder2(Draw_context &context, const float left, const float top, const float right,
                                 const float bottom) const {
  const Pixels rect = Truncated(left, top, right, bottom);
  Three_Line_Edges(context, rect);
  // The horizontal edge lines start at the left edge and the vertical ones at the top edge, so
  // neither reaches the pixel diagonally outside the corner. This one fills it.
  Pixel(context, rect.l - 1.0f, rect.t - 1.0f, GLINT);
  Pixel(context, rect.l + 1.0f, rect.t, GOLD);
  Top_Right_Joint(context, rect.r, rect.t);
  // These two pixels close the bottom left corner, where the outer light line stops at the bottom
  // edge and the dark bottom line starts only at the left edge.
  Pixel(context, rect.l - 1.0f, rect.b, LIGHT);
  Pixel(context, rect.l - 1.0f, rect.b + 1.0f, DARK);
  Bottom_Right_Joint(context, rect.r, rect.b);
}

void CQuellvaneSkin::FillRectA(Draw_context &context, const float left, const float top, const float right,
                               const float bottom) const {
  // This colour is translucent (alpha 0xAE), so what lies behind the window shows through, unlike
  // the opaque panel colour of FillRectB.
  Fill(context, Truncated(left, top, right, bottom), WINDOW_FILL);
}

void CQuellvaneSkin::FillRectB(Draw_context &context, const float left, const float top, const float right,
                               const float bottom) const {
  Fill(context, Truncated(left, top, right, bottom), PANEL);
}
