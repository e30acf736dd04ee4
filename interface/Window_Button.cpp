/*
 * Withholds the button's tooltip while the window it opens is visible.
 */
#include "interface/Window_Button.h"

const std::wstring *Window_Button::GetTooltipText() const {
  if (window != nullptr && window->IsVisible()) {
    return nullptr;
  }
  return CPwButton::GetTooltipText();
}
