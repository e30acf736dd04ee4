#include "PelmWindows/CPwPushButton.h"

#include "PelmWindows/CPwSkin.h"

bool CPwPushButton::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwButton::IsKindOf(idLow, idHigh);
}

void CPwPushButton::Draw(Draw_context &context) {
  if (CPwSkin *const skin = GetDrawingSkin()) {
    skin->DrawPushButton(context, *this);
  }
}

// The state toggles even on a disabled button; only the click report looks
// at the enabled flag.
void CPwPushButton::OnLButtonDown(int32_t, int32_t, uint32_t) {
  Set_Pressed_Flag(!IsPressed());
  Set_Left_Down_Here(true);
}

// The click is reported last: its command may destroy the button.
void CPwPushButton::OnLButtonUp(int32_t, int32_t, uint32_t) {
  Set_Left_Down_Here(false);
  if (IsEnabled()) {
    Report_Click();
  }
}

void CPwPushButton::OnRButtonUp(int32_t, int32_t, uint32_t) {
  if (IsEnabled()) {
    Report_Click();
  }
}

void CPwPushButton::OnMouseLeave(int32_t, int32_t) {
  if (IsEnabled()) {
    if (IsLeftDownHere()) {
      Set_Pressed_Flag(false);
    }
    Set_Hover(false);
  }
  Set_Left_Down_Here(false);
}
