#include "PelmWindows/CPwProgressBar.h"

#include "v/Structures/Draw_context.h"

void CPwProgressBar::Draw(Draw_context &context) {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  const Colour background(backgroundColour);
  context.Fill_Rect(left, top, right, bottom, background, background, background, background);
  if (fraction != 0.0f) {
    const Colour bar(barColour);
    context.Fill_Rect(left, top, left + fraction * (right - left), bottom, bar, bar, bar, bar);
  }
}

void CPwProgressBar::SetPos(const int32_t newValue) {
  value = newValue;
  Update_Fraction();
}

void CPwProgressBar::SetRange(const int32_t newRange) {
  range = newRange;
  Update_Fraction();
}

void CPwProgressBar::StepBy(const int32_t delta) {
  // Wraps like the 32-bit counter it is rather than overflowing.
  value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
  Update_Fraction();
}

void CPwProgressBar::SetBarColour(const uint32_t argb) {
  barColour = argb;
  backgroundColour = (argb >> 1) & 0x7F7F7F7Fu;
}

// A range of 0 would make the fraction infinite or not a number, and the
// bar a shape without bounds: nothing is shown instead.
void CPwProgressBar::Update_Fraction() {
  fraction = range == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(range);
}
