/*
 * Runs a scroll bar: it lays out two arrow buttons, a track and a thumb, and turns keys, held
 * buttons and jumps into position changes. Arrow keys and held buttons go through Step_Back or
 * Step_Forward, which ask the owner before calling SetPos. Clicks on the track and drags of the
 * thumb come in through JumpTo, which reports its steps without asking. SetPos is where the
 * position changes, and it places the thumb through Place_Thumb. The part pointers may turn null
 * at any time through OnNotify, so code that uses them tests them first.
 */
#include "PelmWindows/CPwScrollBar.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwScrollBarBackground.h"
#include "PelmWindows/CPwScrollBarButton.h"
#include "PelmWindows/CPwScrollBarMarker.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "platform/Tick_Count.h"

#include <algorithm>
#include <cmath>

namespace {

// Jumps far outside the track still count their steps, but within a bound
// that keeps the arithmetic defined.
constexpr double JUMP_LIMIT = 1 << 30;

// Of a over b, or 0 when b is empty: a bar without size has no room for
// square buttons.
float Ratio(const float a, const float b) { return b > 0.0f ? a / b : 0.0f; }

}  // namespace

// The parts exist from construction on, so font, skin and colour can be set before OnCreate. The
// thumb and track receive a bar that is still being built, which works because their constructors
// only store the reference.
CPwScrollBar::CPwScrollBar()
    : backButton(new CPwScrollBarButton),
      forwardButton(new CPwScrollBarButton),
      thumb(new CPwScrollBarMarker(*this)),
      track(new CPwScrollBarBackground(*this)) {
  // The thumb is the track's child; its destruction must reach the bar too.
  thumb->Observe(this);
}

CPwScrollBar::~CPwScrollBar() = default;

bool CPwScrollBar::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

// Only the address of the sender is compared; the part is already being destroyed and must not be
// used here.
int32_t CPwScrollBar::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event == EVENT_DESTROYED) {
    if (sender == backButton) {
      backButton = nullptr;
    } else if (sender == forwardButton) {
      forwardButton = nullptr;
    } else if (sender == thumb) {
      thumb = nullptr;
    } else if (sender == track) {
      track = nullptr;
    }
  }
  return CPwWidget::OnNotify(sender, event);
}

void CPwScrollBar::SetFont(const std::string &fontName, const bool recursive) {
  // The parts are reached directly, whether or not recursive is set. This also covers the time
  // before OnCreate, when they are not yet children of the bar. SetSkin and SetColour work the
  // same way.
  for (CPwWidget *const part : {static_cast<CPwWidget *>(backButton), static_cast<CPwWidget *>(forwardButton),
                                static_cast<CPwWidget *>(thumb), static_cast<CPwWidget *>(track)}) {
    if (part != nullptr) {
      part->SetFont(fontName, false);
    }
  }
  CPwWidget::SetFont(fontName, recursive);
}

void CPwScrollBar::SetSkin(CPwSkin *const newSkin, const bool recursive) {
  for (CPwWidget *const part : {static_cast<CPwWidget *>(backButton), static_cast<CPwWidget *>(forwardButton),
                                static_cast<CPwWidget *>(thumb), static_cast<CPwWidget *>(track)}) {
    if (part != nullptr) {
      part->SetSkin(newSkin, false);
    }
  }
  CPwWidget::SetSkin(newSkin, recursive);
}

void CPwScrollBar::SetColour(const uint32_t argb, const bool recursive) {
  for (CPwWidget *const part : {static_cast<CPwWidget *>(backButton), static_cast<CPwWidget *>(forwardButton),
                                static_cast<CPwWidget *>(thumb), static_cast<CPwWidget *>(track)}) {
    if (part != nullptr) {
      part->SetColour(argb, false);
    }
  }
  CPwWidget::SetColour(argb, recursive);
}

void CPwScrollBar::OnCreate() {
  if (backButton == nullptr || forwardButton == nullptr || thumb == nullptr || track == nullptr) {
    return;
  }
  backButton->SetId(BACK_BUTTON_ID);
  backButton->SetName("scroll button 1");
  // A provisional rectangle; Layout gives the buttons and the track their real ones.
  backButton->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  backButton->SetArrowKind(CPwScrollBarButton::ARROW_LEFT);
  forwardButton->SetId(FORWARD_BUTTON_ID);
  forwardButton->SetName("scroll button 2");
  forwardButton->SetArrowKind(CPwScrollBarButton::ARROW_RIGHT);
  track->SetId(TRACK_ID);
  track->SetName("scroll background");
  for (CPwWidget *const part : {static_cast<CPwWidget *>(backButton), static_cast<CPwWidget *>(forwardButton),
                                static_cast<CPwWidget *>(track)}) {
    part->Show(true);
    AddChild(part);
  }
  thumb->SetId(THUMB_ID);
  thumb->SetName("scroll marker");
  thumb->Show(true);
  // As a child of the track, the thumb has a rectangle in fractions of the track, which is what
  // Place_Thumb calculates.
  track->AddChild(thumb);
}

void CPwScrollBar::OnDestroy() {
  // Each Destroy clears its pointer through OnNotify.
  if (thumb != nullptr) {
    thumb->Destroy();
  }
  if (backButton != nullptr) {
    backButton->Destroy();
  }
  if (forwardButton != nullptr) {
    forwardButton->Destroy();
  }
  if (track != nullptr) {
    track->Destroy();
  }
  CPwWidget::OnDestroy();
}

void CPwScrollBar::Draw(Draw_context &context) {
  // Repeating is driven by drawing, with no timer, so a held button steps only while the bar is
  // being drawn. Coming first, a step already shows in this frame.
  Repeat_Held_Buttons();
  for (CPwScrollBarButton *const button : {backButton, forwardButton}) {
    if (button != nullptr && button->IsVisible()) {
      button->SetSkin(GetSkin(), false);
      button->Draw(context);
    }
  }
  CPwSkin *const skin = GetDrawingSkin();
  // The track and the thumb are drawn as a pair; if either is gone, neither is drawn.
  if (skin != nullptr && track != nullptr && track->IsVisible() && thumb != nullptr) {
    skin->DrawScrollBarBackground(context, *track);
    skin->DrawScrollBarMarker(context, *thumb);
  }
}

void CPwScrollBar::Repeat_Held_Buttons() {
  const uint32_t now = platform::GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 10 it gives 26.
  // An elapsed time of exactly 50 still waits; 51 steps.
  if (now - lastRepeat <= REPEAT_INTERVAL) {
    return;
  }
  if (backButton != nullptr && backButton->IsPressed()) {
    Step_Back();
  }
  // Tested only now, since the owner's code ran inside Step_Back and may have destroyed the
  // button.
  if (forwardButton != nullptr && forwardButton->IsPressed()) {
    Step_Forward();
  }
  // Restarted even when no button is held, so the interval runs from the last check and not from
  // the press.
  lastRepeat = now;
}

void CPwScrollBar::Step_Back() {
  // A nonzero answer keeps the bar where it is. At position 0 the owner still gets the event, and
  // SetPos then ignores -1.
  if (Dispatch(PW_EVENT_SCROLL_BACK, this) == 0) {
    SetPos(position - 1);
  }
}

void CPwScrollBar::Step_Forward() {
  // At the end of the range the event is sent as well, and SetPos ignores the position past it.
  if (Dispatch(PW_EVENT_SCROLL_FORWARD, this) == 0) {
    SetPos(position + 1);
  }
}

void CPwScrollBar::Layout() {
  // The base class goes first, so that the rectangle read below is the current one.
  CPwWidget::Layout();
  if (backButton == nullptr || forwardButton == nullptr || thumb == nullptr || track == nullptr) {
    return;
  }
  const CPwRect &rect = GetAbsoluteRect();
  const float width = rect.right - rect.left;
  const float height = rect.bottom - rect.top;
  if (orientation == HORIZONTAL) {
    Lay_Out_Horizontal(width, height);
  } else if (orientation == VERTICAL) {
    Lay_Out_Vertical(width, height);
  }
  // The position is unchanged, but the thumb must be placed again because its size may have
  // changed.
  SetPos(position);
}

void CPwScrollBar::Lay_Out_Horizontal(const float width, const float height) {
  const CPwApplication &application = CPwApplication::Instance();
  const float screenWidth = static_cast<float>(application.GetScreenWidth());
  const float screenHeight = static_cast<float>(application.GetScreenHeight());
  // The fraction of the bar's width that equals its height: square buttons.
  const float m = Ratio(Ratio(height * screenHeight, screenWidth), width);
  backButton->SetRectValues(0.0f, 0.0f, m, 1.0f);
  forwardButton->SetRectValues(1.0f - m, 0.0f, 1.0f, 1.0f);
  // A hidden button leaves its room to the track.
  track->SetRectValues(backButton->IsVisible() ? m : 0.0f, 0.0f, forwardButton->IsVisible() ? 1.0f - m : 1.0f,
                       1.0f);
  backButton->SetArrowKind(CPwScrollBarButton::ARROW_LEFT);
  forwardButton->SetArrowKind(CPwScrollBarButton::ARROW_RIGHT);
  thumbSize = m;
}

void CPwScrollBar::Lay_Out_Vertical(const float width, const float height) {
  const CPwApplication &application = CPwApplication::Instance();
  const float screenWidth = static_cast<float>(application.GetScreenWidth());
  const float screenHeight = static_cast<float>(application.GetScreenHeight());
  // The same conversion with the axes exchanged: on 800 by 600, a bar 0.02 wide and 0.4 high gives
  // 16 / 600 / 0.4, about 0.067, or 16 of its 240 pixels.
  const float m = Ratio(Ratio(width * screenWidth, screenHeight), height);
  // The track keeps one pixel clear of each button.
  const float gap = Ratio(1.0f, screenHeight);
  backButton->SetRectValues(0.0f, 0.0f, 1.0f, m);
  forwardButton->SetRectValues(0.0f, 1.0f - m, 1.0f, 1.0f);
  track->SetRectValues(0.0f, backButton->IsVisible() ? m + gap : 0.0f, 1.0f,
                       forwardButton->IsVisible() ? 1.0f - (m + gap) : 1.0f);
  backButton->SetArrowKind(CPwScrollBarButton::ARROW_UP);
  forwardButton->SetArrowKind(CPwScrollBarButton::ARROW_DOWN);
  thumbSize = m;
}

// Arrow keys across the bar's orientation, and all other keys, are ignored. The steps need the
// owner's consent just as those of the buttons do.
void CPwScrollBar::OnKeyDown(const uint32_t virtualKey, uint32_t) {
  const bool back = (orientation == HORIZONTAL && virtualKey == VK_LEFT) ||
                    (orientation == VERTICAL && virtualKey == VK_UP);
  const bool forward = (orientation == HORIZONTAL && virtualKey == VK_RIGHT) ||
                       (orientation == VERTICAL && virtualKey == VK_DOWN);
  if (back) {
    Step_Back();
  } else if (forward) {
    Step_Forward();
  }
}

void CPwScrollBar::SetRange(const int32_t newRange) {
  if (newRange != range) {
    range = newRange;
    // The distance per unit depends on the range, so a position that still fits has its thumb
    // placed anew.
    SetPos(position);
  }
}

void CPwScrollBar::SetPos(const int32_t newPosition) {
  // Values outside are refused, not clamped, and both ends are valid. The step methods rely on
  // this at the ends. No event is sent from here.
  if (newPosition < 0 || newPosition > range) {
    return;
  }
  position = newPosition;
  Place_Thumb();
}

void CPwScrollBar::Place_Thumb() {
  if (thumb == nullptr) {
    return;
  }
  // With nothing to scroll the thumb is empty, which skins leave undrawn.
  const float size = range > 0 ? thumbSize : 0.0f;
  // The thumb travels over what its own size leaves free. With a size of 0.1 and a range of 100,
  // position 50 puts it at 0.45 to 0.55 and position 100 at 0.9 to 1.0. The test on the range also
  // prevents a division by zero.
  const float d = range > 0 ? (1.0f - thumbSize) / static_cast<float>(range) * static_cast<float>(position) : 0.0f;
  if (orientation == VERTICAL) {
    thumb->SetRectValues(0.0f, d, 1.0f, d + size);
  } else {
    thumb->SetRectValues(d, 0.0f, d + size, 1.0f);
  }
}

void CPwScrollBar::SetOrientation(const int32_t newOrientation) {
  orientation = newOrientation;
  // The two directions divide different axes, so all the parts need new rectangles.
  Layout();
}

int32_t CPwScrollBar::JumpTo(const int32_t x, const int32_t y) {
  int32_t target = 0;
  if (track != nullptr && (orientation == HORIZONTAL || orientation == VERTICAL)) {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    track->GetScreenRect(left, top, right, bottom);
    const bool horizontal = orientation == HORIZONTAL;
    const float offset = horizontal ? static_cast<float>(x) - left : static_cast<float>(y) - top;
    const float length = horizontal ? right - left : bottom - top;
    if (length > 0.0f) {
      // The offset is cut to whole pixels and the result rounded up. On a track of 200 pixels with
      // a range of 100, offset 51 gives 25.5 and so position 26.
      const double place = std::ceil(static_cast<float>(static_cast<int32_t>(offset)) / length *
                                     static_cast<float>(range));
      target = static_cast<int32_t>(std::clamp(place, -JUMP_LIMIT, JUMP_LIMIT));
    } else {
      // A track without length has no places to point at, so the bar stays put and only the final
      // event is sent.
      target = position;
    }
  }
  // Going from 20 to 26 sends six forward events. Their answers are not looked at, and the
  // position itself moves only after the loops, so a handler that asks for it still reads 20.
  for (int32_t counted = position; counted < target; ++counted) {
    Dispatch(PW_EVENT_SCROLL_FORWARD, this);
  }
  for (int32_t counted = position; counted > target; --counted) {
    Dispatch(PW_EVENT_SCROLL_BACK, this);
  }
  SetPos(target);
  // Sent after SetPos, so the owner can read the new position, and sent even when nothing moved.
  return Dispatch(PW_EVENT_SELECTION_CHANGED, this);
}
