/*
 * Works out and paints a small bar of use against support. Look_Of turns three figures into a
 * Look, using the blink state that Advance_Blink keeps, and Draw paints from the Look alone. The
 * blink must therefore be advanced before the Look is made for a flip to show in the same frame.
 */
#include "interface/Food_Gauge.h"

#include "interface/Shaded_Bar.h"
#include "v/Structures/Draw_context.h"

#include <cmath>
#include <cwchar>
#include <iterator>

namespace {

// The gauge's place under the food stock, as screen fractions.
constexpr float GAUGE_LEFT = 0.728515625f;
constexpr float GAUGE_TOP = 0.046875f;
constexpr float GAUGE_WIDTH = 0.05859375f;
constexpr float GAUGE_BOTTOM = 0.0572916679f;
constexpr uint32_t GAUGE_GREY = 0xFFAAAAAAu;
// Brown for the food eaten, green for the support left over.
constexpr uint32_t GAUGE_USED = 0xFF7E4A00u;
constexpr uint32_t GAUGE_SPARE = 0xFF187C00u;

}  // namespace

void Food_Gauge::Advance_Blink(const uint32_t now) {
  if (now - blinkChanged > BLINK_MS) {
    blinkOn = !blinkOn;
    blinkChanged = now;
  }
}

Food_Gauge::Look Food_Gauge::Look_Of(const float notApplicable, const float support, const float use) const {
  Look look;
  if (notApplicable != 0.0f) {
    look.kind = Look::NOT_APPLICABLE;
    return look;
  }
  // The negated comparisons also catch NaN; with neither figure above zero the Look stays NOTHING
  // and Draw paints nothing.
  if (!(support > 0.0f) && !(use > 0.0f)) {
    return look;
  }
  look.kind = Look::GAUGE;
  // A use of 30 with a support of 40 gives 0.75 and a steady bar; 40 of 40 gives 1, so the bar
  // shows only while blinkOn, though its text stays.
  look.ratio = use == 0.0f ? 0.0f : use / support;
  look.barShown = look.ratio < 1.0f || blinkOn;
  wchar_t text[64];
  std::swprintf(text, std::size(text), L"%d/%d", static_cast<int32_t>(use), static_cast<int32_t>(support));
  look.text = text;
  return look;
}

void Food_Gauge::Draw(Draw_context &context, const Look &look, Font_reference *const numberFont) {
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  const Shaded_Rect rect{GAUGE_LEFT * width, GAUGE_TOP * height, (GAUGE_LEFT + GAUGE_WIDTH) * width,
                         GAUGE_BOTTOM * height};
  if (look.kind == Look::NOT_APPLICABLE) {
    Draw_Shaded_Rect(context, {std::floor(rect.left), std::floor(rect.top), std::floor(rect.right),
                               std::floor(rect.bottom)},
                     GAUGE_GREY, 0.0f, 1.0f, true, true);
    return;
  }
  if (look.kind != Look::GAUGE) {
    return;
  }
  if (look.barShown) {
    Draw_Shaded_Bar(context, rect, look.ratio, GAUGE_USED, GAUGE_SPARE);
  }
  if (numberFont != nullptr) {
    context.Set_Font(numberFont);
  }
  float textWidth = 0.0f;
  float textHeight = 0.0f;
  context.Measure_Plain_Text(textWidth, textHeight, look.text);
  // Measured sizes are fractions of the screen, so they are turned into pixels before half is
  // taken off the bar's centre.
  context.Print_Plain_Text(static_cast<int32_t>(0.5f * (rect.left + rect.right) - 0.5f * textWidth * width),
                           static_cast<int32_t>(0.5f * (rect.top + rect.bottom) - 0.5f * textHeight * height),
                           look.text);
}
