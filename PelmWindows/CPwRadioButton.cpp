/*
 * Builds a radio button from two widgets, a square push button and a label, and lets the skin draw
 * them as one control. The checked state is kept only in the square's pressed state. A click
 * travels from the square through the innerClick command to On_Inner_Click, which dispatches it
 * again with the radio button as sender. Font, skin and colour go to both parts before the base
 * class takes them.
 */
#include "PelmWindows/CPwRadioButton.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwSkin.h"

namespace {

// The gap between the square and the label, as a fraction of the screen
// width (5 pixels at 800).
constexpr float LABEL_GAP = 0.00625f;

}  // namespace

// Empty on purpose: the skin's DrawRadioButton draws the whole control from CPwRadioButton::Draw,
// so the square must add nothing of its own.
void CPwRadioButton::CCustomPushButton::Draw(Draw_context &) {}

CPwRadioButton::CPwRadioButton()
    : innerClick(this, &CPwRadioButton::On_Inner_Click, this),
      innerButton(new CCustomPushButton),
      label(new CPwLabel) {
  // The square gets a pointer to a member of this object, so the command lives exactly as long as
  // the radio button.
  innerButton->AddCommand(PW_EVENT_CLICK, &innerClick);
}

CPwRadioButton::~CPwRadioButton() = default;

bool CPwRadioButton::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

void CPwRadioButton::SetFont(const std::string &fontName, const bool recursive) {
  innerButton->SetFont(fontName, recursive);
  label->SetFont(fontName, recursive);
  CPwWidget::SetFont(fontName, recursive);
}

void CPwRadioButton::SetSkin(CPwSkin *const skin, const bool recursive) {
  innerButton->SetSkin(skin, recursive);
  label->SetSkin(skin, recursive);
  CPwWidget::SetSkin(skin, recursive);
}

void CPwRadioButton::SetColour(const uint32_t argb, const bool recursive) {
  innerButton->SetColour(argb, recursive);
  label->SetColour(argb, recursive);
  CPwWidget::SetColour(argb, recursive);
}

void CPwRadioButton::OnCreate() {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  const float height = bottom - top;

  // A square as high as the radio button at its left end.
  innerButton->SetId(INNER_BUTTON_ID);
  innerButton->SetName("Radio button push button");
  innerButton->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  // The square's width is the pixel height measured above, so the radio button needs its own
  // rectangle before OnCreate runs.
  innerButton->SetRight(static_cast<int32_t>(height), EDGE_FROM_NEAR);
  innerButton->Show(true);

  const float screenWidth = static_cast<float>(CPwApplication::Instance().GetScreenWidth());
  label->SetName("Radio button label");
  label->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  // On a screen 800 wide and with a height of 20, the label starts at 5 + 20 = 25 pixels from the
  // left edge.
  label->SetLeft(static_cast<int32_t>(screenWidth * LABEL_GAP + height), EDGE_FROM_NEAR);
  label->Show(true);

  CPwWidget::AddChild(innerButton);
  CPwWidget::AddChild(label);
}

void CPwRadioButton::OnDestroy() {
  innerButton->Destroy();
  label->Destroy();
  CPwWidget::OnDestroy();
}

void CPwRadioButton::Draw(Draw_context &context) {
  if (!IsVisible()) {
    return;
  }
  CPwSkin *const skin = GetDrawingSkin();
  // The parts follow the skin in use at each drawing, even when it was not set through SetSkin.
  innerButton->SetSkin(skin, false);
  label->SetSkin(skin, false);
  if (skin != nullptr) {
    skin->DrawRadioButton(context, *this);
  }
}

void CPwRadioButton::SetTooltipText(const std::wstring &text) {
  CPwWidget::SetTooltipText(text);
  innerButton->SetTooltipText(text);
}

// Only the string is stored; the skin reads it at the next drawing.
void CPwRadioButton::SetText(const std::wstring &text) { label->text = text; }

int32_t CPwRadioButton::On_Inner_Click(CPwWidget *) {
  // The owner's answer is dropped, and the square gets 1 whatever the owner returned.
  Dispatch(PW_EVENT_CLICK, this);
  return 1;
}
