/*
 * Shows a fixed caption on a button that ignores the mouse. The six handlers are empty and do not
 * call Retail_button, so its own handling of presses, releases and double clicks is never reached
 * through them.
 */
#include "frontend/Retail_unavailable_button.h"

#include "frontend/Language_Strings.h"

Retail_unavailable_button::Retail_unavailable_button() { SetMode(0); }

void Retail_unavailable_button::OnCreate() {
  Retail_button::OnCreate();
  SetFont(morpheus_15, false);
  SetText(Language_Strings().LookupNarrow("UNAVAILABLE_BUTTON"));
}

void Retail_unavailable_button::OnLButtonDown(int32_t, int32_t, uint32_t) {}

void Retail_unavailable_button::OnLButtonUp(int32_t, int32_t, uint32_t) {}

void Retail_unavailable_button::OnLButtonDblClk(int32_t, int32_t, uint32_t) {}

void Retail_unavailable_button::OnRButtonDown(int32_t, int32_t, uint32_t) {}

void Retail_unavailable_button::OnRButtonUp(int32_t, int32_t, uint32_t) {}

void Retail_unavailable_button::OnRButtonDblClk(int32_t, int32_t, uint32_t) {}
