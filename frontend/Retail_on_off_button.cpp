/*
 * Keeps a number as an on/off state and renews the caption whenever that number is set. A release
 * and SetState both end in UpdateCaption, which is virtual, so a derived button can give
 * Show_State another pair of language keys.
 */
#include "frontend/Retail_on_off_button.h"

#include "frontend/Language_Strings.h"

Retail_on_off_button::Retail_on_off_button(const int32_t state) : state(state) {}

void Retail_on_off_button::OnCreate() {
  Retail_button::OnCreate();
  SetFont(morpheus_15, false);
  UpdateCaption();
}

// The flip comes after the click: the command reads the state as it was.
void Retail_on_off_button::OnLButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  Retail_button::OnLButtonUp(x, y, keyFlags);
  // Any nonzero state counts as on: 5 becomes 0, and the next release gives 1.
  state = state != 0 ? 0 : 1;
  UpdateCaption();
}

void Retail_on_off_button::UpdateCaption() { Show_State("TOGGLE_BUTTON_ON", "TOGGLE_BUTTON_OFF"); }

void Retail_on_off_button::SetState(const int32_t value) {
  state = value;
  UpdateCaption();
}

void Retail_on_off_button::Show_State(const char *const onKey, const char *const offKey) {
  SetText(Language_Strings().LookupNarrow(state != 0 ? onKey : offKey));
}
