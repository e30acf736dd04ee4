#include "PelmWindows/CPwTabButton.h"

bool CPwTabButton::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwButton::IsKindOf(idLow, idHigh);
}

// The skin draws the tabs with their control, which knows the current one.
void CPwTabButton::Draw(Draw_context &) {}
