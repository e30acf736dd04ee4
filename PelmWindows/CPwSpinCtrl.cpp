/*
 * Steps an integer between two bounds with a pair of buttons. Draw polls the buttons and makes the
 * repeat steps of a held one, while the click commands make the single step of a short press;
 * pressTime and lastStepTime, shared by both buttons, tell the two cases apart. Layout fixes the
 * pixel area between the buttons, in which Print_Value centres the number. The setters store what
 * they are given, and the next Draw brings the value into range.
 */
#include "PelmWindows/CPwSpinCtrl.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "platform/Tick_Count.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Sprite.h"

#include <string>

namespace {

constexpr uint32_t TEXT_COLOUR = 0xFFFFFFFF;

}  // namespace

// The buttons exist from here on, so they can be reached before the control is created, but they
// become children only in OnCreate. OnDestroy ends them, not the destructor.
CPwSpinCtrl::CPwSpinCtrl()
    : incrementCommand(this, &CPwSpinCtrl::On_Increment, this),
      decrementCommand(this, &CPwSpinCtrl::On_Decrement, this),
      incrementButton(new CPwButton),
      decrementButton(new CPwButton) {
  decrementButton->AddCommand(PW_EVENT_CLICK, &decrementCommand);
  incrementButton->AddCommand(PW_EVENT_CLICK, &incrementCommand);
}

CPwSpinCtrl::~CPwSpinCtrl() = default;

int32_t CPwSpinCtrl::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event == EVENT_DESTROYED) {
    if (sender == static_cast<CPwWidgetObserver *>(incrementButton)) {
      incrementButton = nullptr;
    } else if (sender == static_cast<CPwWidgetObserver *>(decrementButton)) {
      decrementButton = nullptr;
    }
  }
  // The base still has to see the event: it takes the destroyed button out of the children.
  return CPwWidget::OnNotify(sender, event);
}

void CPwSpinCtrl::OnCreate() {
  if (decrementButton == nullptr || incrementButton == nullptr) {
    return;
  }
  decrementButton->SetText(L"-");
  decrementButton->SetName("Dec button");
  // These rectangles are provisional: the parent's AddChild lays the control out again after
  // OnCreate, and Layout then sizes the buttons from the control's shape.
  decrementButton->SetRectValues(0.0f, 0.0f, 0.2f, 1.0f);
  decrementButton->Show(true);
  incrementButton->SetText(L"+");
  incrementButton->SetName("Inc button");
  incrementButton->SetRectValues(0.8f, 0.0f, 1.0f, 1.0f);
  incrementButton->Show(true);
  AddChild(incrementButton);
  AddChild(decrementButton);
}

void CPwSpinCtrl::OnDestroy() {
  // A button that went earlier was nulled by OnNotify, which keeps it from being destroyed twice.
  if (incrementButton != nullptr) {
    incrementButton->Destroy();
  }
  if (decrementButton != nullptr) {
    decrementButton->Destroy();
  }
  if (image != nullptr) {
    if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
      renderer->Free_Sprite(image);
    }
  }
  CPwWidget::OnDestroy();
}

void CPwSpinCtrl::Layout() {
  // Has to come first: it updates the control's own rectangle, from which the square and both
  // buttons' places follow.
  CPwWidget::Layout();
  if (decrementButton == nullptr || incrementButton == nullptr) {
    return;
  }
  const CPwApplication &application = CPwApplication::Instance();
  const CPwRect &rect = GetAbsoluteRect();
  const float width = rect.right - rect.left;
  const float screenWidth = static_cast<float>(application.GetScreenWidth());
  // A square as a fraction of the control's width.
  const float square = width > 0.0f && screenWidth > 0.0f
                           ? (rect.bottom - rect.top) * static_cast<float>(application.GetScreenHeight()) /
                                 screenWidth / width
                           : 0.0f;
  // On a 1600 by 1200 screen a control 0.2 wide and 0.05 high measures 320 by 60 pixels. The
  // square is 0.05 * 1200 / 1600 / 0.2 = 0.1875, which is 60 of the 320 pixels.
  decrementButton->SetRectValues(square, 0.0f, 2.0f * square, 1.0f);
  incrementButton->SetRectValues(1.0f - square, 0.0f, 1.0f, 1.0f);
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  // SetRectValues lays a button out at once, so its pixel rectangle is already the new one here.
  decrementButton->GetScreenRect(left, top, right, bottom);
  textLeft = right;
  textTop = top;
  textBottom = bottom;
  incrementButton->GetScreenRect(left, top, right, bottom);
  textRight = left;
}

void CPwSpinCtrl::GetTextArea(float &left, float &top, float &right, float &bottom) const {
  left = textLeft;
  top = textTop;
  right = textRight;
  bottom = textBottom;
}

void CPwSpinCtrl::Draw(Draw_context &context) {
  context.Set_Font(GetFont());
  context.Set_Text_Colour(Colour(TEXT_COLOUR));
  if (image != nullptr && image->image != nullptr) {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    GetScreenRect(left, top, right, bottom);
    const float imageTop = top + static_cast<float>(static_cast<int32_t>((bottom - top) / 2.0f)) -
                           static_cast<float>(image->image->height) / 2.0f;
    context.Draw_Sprite(left, imageTop, image, nullptr);
  }
  const uint32_t now = platform::GetTickCount();
  // Repeat steps happen only while the control is being drawn, at most one per button and draw.
  Repeat(incrementButton, incrementHeld, 1, now);
  Repeat(decrementButton, decrementHeld, -1, now);
  Clamp();
  Print_Value(context);
}

// With the defaults and a draw every millisecond, a press steps by 1 at 301, 602 and so on up to
// 2107 ms. The step at 2107 is the first past the 2000 ms delay; it is still small but sets fast,
// so the one at 2408 adds 5.
void CPwSpinCtrl::Repeat(const CPwButton *const button, bool &held, const int32_t direction, const uint32_t now) {
  if (button == nullptr || !button->IsPressed()) {
    held = false;
    return;
  }
  if (!held) {
    pressTime = now;
    lastStepTime = now;
    fast = false;
    held = true;
  }
  // The unsigned difference stays right when the tick count wraps round to zero. On the first draw
  // of a press it is 0, so no step is made yet.
  if (now - lastStepTime <= static_cast<uint32_t>(repeatInterval)) {
    return;
  }
  if (fast) {
    Add(static_cast<int64_t>(direction) * largeStep);
  } else {
    if (now - pressTime > static_cast<uint32_t>(accelerationDelay)) {
      fast = true;
    }
    Add(static_cast<int64_t>(direction) * smallStep);
  }
  lastStepTime = now;
}

// In 64 bits, so that a step near the ends of the 32-bit range cannot
// overflow before the clamp.
void CPwSpinCtrl::Add(const int64_t amount) {
  const int64_t sum = static_cast<int64_t>(value) + amount;
  if (sum > maximum) {
    value = maximum;
  } else if (sum < minimum) {
    value = minimum;
  } else {
    value = static_cast<int32_t>(sum);
  }
}

// SetValue, SetMinimum and SetMaximum can leave the value out of range until this runs. The
// minimum is tested last, so it wins if it lies above the maximum.
void CPwSpinCtrl::Clamp() {
  if (value > maximum) {
    value = maximum;
  }
  if (value < minimum) {
    value = minimum;
  }
}

void CPwSpinCtrl::Print_Value(Draw_context &context) const {
  const std::wstring digits = std::to_wstring(static_cast<uint32_t>(value));
  float width = 0.0f;
  float height = 0.0f;
  context.Measure_Plain_Text(width, height, digits);
  const CPwApplication &application = CPwApplication::Instance();
  const float textWidth = width * static_cast<float>(application.GetScreenWidth());
  const float textHeight = height * static_cast<float>(application.GetScreenHeight());
  // The measured size is a fraction of the screen, hence the scaling to pixels above. An area from
  // 100 to 200 with a text 30 wide gives x = 100 + 35 = 135.
  const int32_t x = static_cast<int32_t>(textLeft) + static_cast<int32_t>((textRight - textLeft - textWidth) / 2.0f);
  const int32_t y = static_cast<int32_t>(textTop) + static_cast<int32_t>((textBottom - textTop - textHeight) / 2.0f);
  context.Print_Plain_Text(x, y, digits);
}

// A click counts only when holding the button made no repeat step.
int32_t CPwSpinCtrl::On_Increment(CPwWidget *) {
  if (lastStepTime == pressTime) {
    Add(smallStep);
  }
  return 0;
}

int32_t CPwSpinCtrl::On_Decrement(CPwWidget *) {
  if (lastStepTime == pressTime) {
    Add(-static_cast<int64_t>(smallStep));
  }
  return 0;
}

void CPwSpinCtrl::SetImage(const std::string &imageName) {
  CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  // Without a renderer the current image stays in place.
  if (renderer == nullptr) {
    return;
  }
  if (image != nullptr) {
    renderer->Free_Sprite(image);
  }
  image = renderer->Load_Sprite(imageName);
}
