/*
 * Turns mouse positions into an integer value and places a child thumb to match. A click on the
 * track, or a drag passed on by the thumb, reaches MoveTo, which dispatches the step events and
 * then the change event; SetPos and SetRange move the thumb without any event. The constructor
 * makes the thumb and OnCreate attaches it.
 */
#include "PelmWindows/CPwSlider.h"

#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwSliderMarker.h"

#include <algorithm>

namespace {

// Drags far outside the slider still count their steps, but within a
// bound that keeps the arithmetic defined.
constexpr double MOVE_LIMIT = 1 << 30;

}  // namespace

CPwSlider::CPwSlider() : thumb(new CPwSliderMarker(*this)) {}

CPwSlider::~CPwSlider() = default;

bool CPwSlider::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

int32_t CPwSlider::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event == EVENT_DESTROYED && sender == thumb) {
    // Without this, later calls to Draw, SetSkin or Place_Thumb would use a destroyed thumb.
    thumb = nullptr;
  }
  return CPwWidget::OnNotify(sender, event);
}

void CPwSlider::SetSkin(CPwSkin *const newSkin, const bool recursive) {
  if (thumb != nullptr) {
    thumb->SetSkin(newSkin, false);
  }
  CPwWidget::SetSkin(newSkin, recursive);
}

void CPwSlider::OnCreate() {
  if (thumb != nullptr) {
    thumb->Show(true);
    AddChild(thumb);
  }
}

void CPwSlider::OnDestroy() {
  if (thumb != nullptr) {
    thumb->Destroy();
  }
  CPwWidget::OnDestroy();
}

void CPwSlider::Draw(Draw_context &context) {
  CPwSkin *const skin = GetDrawingSkin();
  if (skin == nullptr) {
    return;
  }
  skin->DrawSlider(context, *this);
  if (thumb != nullptr) {
    skin->DrawSliderMarker(context, *thumb);
  }
}

void CPwSlider::Layout() {
  CPwWidget::Layout();
  if (value >= 0 && value <= maximum) {
    Place_Thumb();
  }
}

void CPwSlider::OnLButtonDown(const int32_t x, const int32_t y, uint32_t) { MoveTo(x, y); }

void CPwSlider::SetPos(const int32_t newValue) {
  if (newValue < 0 || newValue > maximum) {
    return;
  }
  value = newValue;
  Place_Thumb();
}

void CPwSlider::SetRange(const int32_t newMaximum) {
  maximum = newMaximum;
  if (value >= 0 && value <= maximum) {
    Place_Thumb();
  }
}

void CPwSlider::Place_Thumb() {
  if (thumb == nullptr) {
    return;
  }
  // A slider without room to move keeps its thumb at the start.
  const float d =
      maximum > 0 ? (1.0f - thumbWidth) / static_cast<float>(maximum) * static_cast<float>(value) : 0.0f;
  // With a width of 0.1 and a maximum of 10, value 5 gives d = 0.9 / 10 * 5 = 0.45, and value 10
  // gives 0.9, so the thumb ends exactly at the right edge.
  thumb->SetRectValues(d, 0.0f, d + thumbWidth, 1.0f);
}

int32_t CPwSlider::MoveTo(const int32_t x, int32_t) {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  int32_t target = value;
  // Without width there is nothing to divide by; the target stays the present value and only the
  // change event goes out.
  if (right > left) {
    // Rounded to the nearest unit.
    const double place = static_cast<float>(static_cast<int32_t>(static_cast<float>(x) - left)) / (right - left) *
                             static_cast<float>(maximum) +
                         0.5f;
    target = static_cast<int32_t>(std::clamp(place, -MOVE_LIMIT, MOVE_LIMIT));
  }
  // On a slider 200 pixels wide with a maximum of 10, pixel 128 gives 6.4 + 0.5, cut to 6; from
  // value 4 that is two up events. The value changes only after the steps, so a handler asking
  // GetPos meanwhile still gets the old one.
  for (int32_t counted = value; counted < target; ++counted) {
    Dispatch(PW_EVENT_SLIDER_UP, this);
  }
  for (int32_t counted = value; counted > target; --counted) {
    Dispatch(PW_EVENT_SLIDER_DOWN, this);
  }
  // A target out of range leaves the value and thumb alone, yet the change event still follows.
  if (target >= 0 && target <= maximum) {
    value = target;
    Place_Thumb();
  }
  return Dispatch(PW_EVENT_SLIDER_CHANGED, this);
}
