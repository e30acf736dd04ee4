/*
 * Captions an on/off button with the two colour depths.
 */
#include "frontend/Retail_16_32_button.h"

void Retail_16_32_button::UpdateCaption() { Show_State("TOGGLE_BUTTON_32BIT", "TOGGLE_BUTTON_16BIT"); }
