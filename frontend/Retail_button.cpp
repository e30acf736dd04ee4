/*
 * Draws a push button through its skin and turns left-button messages into clicks. Pressing sets
 * the flags that releasing or leaving clears, and a press counts only on an enabled button. The
 * right-button and double-click handlers are empty, so those messages do nothing here.
 */
#include "frontend/Retail_button.h"

#include "PelmWindows/CPwSkin.h"

void Retail_button::OnCreate() {
  CPwPushButton::OnCreate();
  SetFont(morpheus_20, false);
  SetName("Retail_button");
}

void Retail_button::Draw(Draw_context &context) {
  if (!IsVisible()) {
    return;
  }
  CPwSkin *const skin = GetDrawingSkin();
  if (skin == nullptr) {
    return;
  }
  if (mode != 0) {
    skin->DrawButton(context, *this, false);
  } else {
    skin->DrawDimButton(context, *this, false);
  }
}

void Retail_button::OnLButtonDown(int32_t, int32_t, uint32_t) {
  Set_Left_Down_Here(true);
  if (IsEnabled()) {
    Set_Pressed_Flag(true);
  }
}

// The click is reported last: its command may destroy the button.
void Retail_button::OnLButtonUp(int32_t, int32_t, uint32_t) {
  // Decided before the flags are cleared, since IsPressed would no longer tell that the press
  // began here.
  const bool click = IsEnabled() && IsPressed();
  Set_Pressed_Flag(false);
  Set_Left_Down_Here(false);
  if (click) {
    Report_Click();
  }
}

void Retail_button::OnLButtonDblClk(int32_t, int32_t, uint32_t) {}

void Retail_button::OnRButtonDown(int32_t, int32_t, uint32_t) {}

void Retail_button::OnRButtonUp(int32_t, int32_t, uint32_t) {}

void Retail_button::OnRButtonDblClk(int32_t, int32_t, uint32_t) {}

void Retail_button::OnMouseLeave(int32_t, int32_t) {
  Set_Pressed_Flag(false);
  Set_Left_Down_Here(false);
  Set_Hover(false);
}
