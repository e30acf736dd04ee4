/*
 * Refreshes the owner's display modes after the caption changes.
 */
#include "frontend/Retail_16_32_button_with_callback.h"

#include "frontend/Retail_advanced_graphics_configuration_menu.h"

Retail_16_32_button_with_callback::Retail_16_32_button_with_callback(
    const int32_t state, Retail_advanced_graphics_configuration_menu *const owner)
    : Retail_16_32_button(state), owner(owner) {}

void Retail_16_32_button_with_callback::UpdateCaption() {
  Retail_16_32_button::UpdateCaption();
  // The owner finds this button through its own row, so a call before that row is set lists
  // nothing.
  if (owner != nullptr) {
    owner->Refill_Display_Modes();
  }
}
