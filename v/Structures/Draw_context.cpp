/*
 * Lets a callback draw text, shapes and sprites over a view. Run stores the view, text state and
 * display first, because the other methods read them, then calls the callback and flushes the
 * driver. Text goes through the font held in the state, shapes and sprites through the driver
 * found from the display. Formatted calls expand their text and then join the plain ones. When the
 * state, font or driver a call needs is null, the call does nothing or yields zeros.
 */
#include "v/Structures/Draw_context.h"

#include "v/Font_System/Font_reference.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_state.h"
#include "v/Structures/Sprite.h"

#include <cmath>
#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// A format that expands beyond this many characters is cut at MAX_TEXT all
// the same; the limit only bounds the work done for it.
constexpr size_t MAX_FORMAT_BUFFER = 65536;

// The expanded format, cut to the longest text the context prints.
std::wstring Format(const wchar_t *format, va_list arguments) {
  if (format == nullptr) {
    return {};
  }
  // One place more than MAX_TEXT, for the terminating zero.
  std::vector<wchar_t> buffer(Draw_context::MAX_TEXT + 1);
  // vswprintf gives no needed length when the text does not fit, only a negative result, so the
  // buffer grows from 1024 by doubling until it fits or has reached 65536.
  while (true) {
    va_list copy;
    // Each attempt uses up its argument list, so a retry needs a fresh copy.
    va_copy(copy, arguments);
    const int written = std::vswprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    if (written >= 0) {
      break;
    }
    if (buffer.size() >= MAX_FORMAT_BUFFER) {
      // The failed call may have left no terminator, and the string built below reads up to one.
      buffer.back() = L'\0';
      break;
    }
    buffer.assign(buffer.size() * 2, L'\0');
  }
  std::wstring text(buffer.data());
  // A grown buffer can hold more than is allowed: 1500 characters fit in 2048 and are cut to 1023
  // here.
  if (text.size() > Draw_context::MAX_TEXT) {
    text.resize(Draw_context::MAX_TEXT);
  }
  return text;
}

}  // namespace

void Draw_context::Run(const uint32_t newFrameValue, const Screen_rect &viewRect, Draw_state &viewState,
                       Display_system &newDisplay) {
  view = &viewRect;
  state = &viewState;
  display = &newDisplay;
  frameValue = newFrameValue;
  // Without a callback nothing is drawn, so the flush is skipped too.
  if (callback != nullptr) {
    callback(*this, userData);
    if (Rasteriser_driver *const driver = Driver()) {
      driver->flush();
    }
  }
}

Rasteriser_driver *Draw_context::Driver() const { return display != nullptr ? display->Driver() : nullptr; }

void Draw_context::Set_Font(Font_reference *const font) {
  if (state != nullptr) {
    state->font = font;
  }
}

void Draw_context::Set_Text_Colour(const Colour colour) {
  if (state != nullptr) {
    state->colour = colour;
  }
}

void Draw_context::Print_Text(const int32_t x, const int32_t y, const wchar_t *const format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::wstring text = Format(format, arguments);
  va_end(arguments);
  // From here the expanded text is plain, so a percent sign that came in through an argument is
  // not expanded again.
  Print_Plain_Text(x, y, text);
}

void Draw_context::Print_Plain_Text(const int32_t x, const int32_t y, const std::wstring_view text) {
  if (state == nullptr || state->font == nullptr) {
    return;
  }
  state->font->font->Draw_Text(*this, *state, x, y, text.substr(0, MAX_TEXT));
}

void Draw_context::Measure_Text(float &width, float &height, const wchar_t *const format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::wstring text = Format(format, arguments);
  va_end(arguments);
  Measure_Plain_Text(width, height, text);
}

void Draw_context::Measure_Plain_Text(float &width, float &height, const std::wstring_view text) {
  // Set first, so that an early return leaves 0 and 0.
  width = 0.0f;
  height = 0.0f;
  Rasteriser_driver *const driver = Driver();
  // A screen size of 0 would make the divisions below divide by zero.
  if (state == nullptr || state->font == nullptr || driver == nullptr || driver->Screen_Width() == 0 ||
      driver->Screen_Height() == 0) {
    return;
  }
  int32_t pixelWidth = 0;
  int32_t pixelHeight = 0;
  state->font->font->Measure_Text(*state, text.substr(0, MAX_TEXT), pixelWidth, pixelHeight);
  // A text 160 pixels wide on a screen 640 wide gives 0.25.
  width = static_cast<float>(pixelWidth) / static_cast<float>(driver->Screen_Width());
  height = static_cast<float>(pixelHeight) / static_cast<float>(driver->Screen_Height());
}

void Draw_context::Lay_Out_Plain_Line(const std::wstring_view line, Line_layout &layout) {
  layout = Line_layout{};
  if (state == nullptr || state->font == nullptr) {
    // A line that cannot be laid out still gets one caret, at 0.
    layout.carets.assign(1, 0);
    return;
  }
  state->font->font->Lay_Out_Line(*state, line.substr(0, MAX_TEXT), layout);
}

void Draw_context::Draw_Line(const float x, const float y, const float dx, const float dy, const Colour colour) {
  if (Rasteriser_driver *const driver = Driver()) {
    driver->Draw_Line_Clipped(x, y, dx, dy, colour, colour);
  }
}

void Draw_context::Draw_Line_Points(const int32_t x0, const int32_t y0, const int32_t x1, const int32_t y1,
                                    const Colour colour) {
  // Draw_Line takes a start and an extent, so the end point becomes a difference: 10 to 30 gives
  // 20.
  Draw_Line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
            static_cast<float>(y1 - y0), colour);
}

void Draw_context::Frame_Rect(const float x, const float y, const float w, const float h, const Colour colour) {
  // The upright sides reach one pixel further so that the corners close.
  Draw_Line(x, y, w, 0.0f, colour);
  Draw_Line(x, y, 0.0f, h + 1.0f, colour);
  // Runs upward from the bottom right: with y 20 and h 10 it goes from 30 to 19, while the left
  // side goes from 20 to 31.
  Draw_Line(x + w, y + h, 0.0f, -(h + 1.0f), colour);
  Draw_Line(x + w, y + h, -w, 0.0f, colour);
}

void Draw_context::Frame_Rect_Corners(const float x0, const float y0, const float x1, const float y1,
                                      const Colour colour) {
  Frame_Rect(x0, y0, x1 - x0, y1 - y0, colour);
}

void Draw_context::Frame_Rect_Offset(const float x0, const float y0, const float x1, const float y1, const float dx,
                                     const float dy, const Colour colour) {
  // The offset moves the start only; the size comes from the corners as given.
  Frame_Rect(x0 + dx, y0 + dy, x1 - x0, y1 - y0, colour);
}

void Draw_context::Fill_Rect(const float x0, const float y0, const float x1, const float y1, const Colour topLeft,
                             const Colour topRight, const Colour bottomLeft, const Colour bottomRight) {
  Draw_Triangle({x0, y0}, {x1, y0}, {x0, y1}, topLeft, topRight, bottomLeft);
  // Starts at the opposite corner, which keeps the winding of the first triangle, and gives the
  // two shared corners the same colours so that the shading meets on the diagonal.
  Draw_Triangle({x1, y1}, {x0, y1}, {x1, y0}, bottomRight, bottomLeft, topRight);
}

void Draw_context::Draw_Triangle(const Vec2<float> &a, const Vec2<float> &b, const Vec2<float> &c,
                                 const Colour colourA, const Colour colourB, const Colour colourC) {
  Rasteriser_driver *const driver = Driver();
  if (driver == nullptr) {
    return;
  }
  // The driver takes screen pixels; ours are the view's.
  const Vec2<float> origin = {static_cast<float>(driver->Viewport_Left()), static_cast<float>(driver->Viewport_Top())};
  driver->triangle({a.x + origin.x, a.y + origin.y}, {b.x + origin.x, b.y + origin.y},
                   {c.x + origin.x, c.y + origin.y}, colourA, colourB, colourC);
}

void Draw_context::Draw_Circle(const float x, const float y, const float radius, const Colour colour) {
  // Written as a negation so that NaN is turned away too; its conversion to an integer would be
  // undefined.
  if (!(radius > 0.0f)) {
    return;
  }
  // Segments in half a turn: a radius of 100 gives 8 + 5 = 13, so 26 for the circle.
  const int32_t n = 8 + static_cast<int32_t>(0.05f * radius);
  const float step = 3.1415927f / static_cast<float>(n);
  float previousX = x + radius;
  float previousY = y;
  // Counting the segments rather than summing the angle keeps rounding from
  // adding or dropping the closing one.
  for (int32_t i = 1; i <= 2 * n; ++i) {
    const float angle = step * static_cast<float>(i);
    const float nextX = x + radius * std::cos(angle);
    const float nextY = y + radius * std::sin(angle);
    // Both ends are cut to whole pixels, and the untruncated point is carried over, so a segment
    // starts on the pixel where the previous one ended.
    const float fromX = std::trunc(previousX);
    const float fromY = std::trunc(previousY);
    Draw_Line(fromX, fromY, std::trunc(nextX) - fromX, std::trunc(nextY) - fromY, colour);
    previousX = nextX;
    previousY = nextY;
  }
}

void Draw_context::Draw_Sprite(const float x, const float y, const Sprite *const sprite,
                               const Vec2<float> *const scale) {
  Rasteriser_driver *const driver = Driver();
  if (sprite == nullptr || driver == nullptr) {
    return;
  }
  driver->Blit_Sprite(std::trunc(x), std::trunc(y), *sprite, scale, Colour::White, sprite->back);
}

void Draw_context::Draw_Glyph(const Sprite_image &image, const int32_t x, const int32_t y, const float scaleX,
                              const float scaleY, const Colour colour) {
  Rasteriser_driver *const driver = Driver();
  if (driver == nullptr) {
    return;
  }
  const Vec2<float> scale = {scaleX, scaleY};
  driver->Blit_Sprite(static_cast<float>(x), static_cast<float>(y), &image, &scale, colour, false);
}

void Draw_context::Get_Pixel_Rect(int32_t &x, int32_t &y, int32_t &width, int32_t &height) const {
  x = y = width = height = 0;
  Rasteriser_driver *const driver = Driver();
  if (view == nullptr || driver == nullptr) {
    return;
  }
  Screen_rect::To_Pixels(*view, driver->Screen_Width(), driver->Screen_Height(), x, y, width, height);
}

int32_t Draw_context::Pixel_Width() const {
  int32_t x = 0, y = 0, width = 0, height = 0;
  Get_Pixel_Rect(x, y, width, height);
  return width;
}

int32_t Draw_context::Pixel_Height() const {
  int32_t x = 0, y = 0, width = 0, height = 0;
  Get_Pixel_Rect(x, y, width, height);
  return height;
}

Pixel_extent Draw_context::Get_Pixel_Extent() const {
  int32_t x = 0, y = 0, width = 0, height = 0;
  Get_Pixel_Rect(x, y, width, height);
  // Converted before halving, so an odd width keeps its half: 641 gives 320.5.
  return {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, static_cast<float>(x),
          static_cast<float>(y)};
}
