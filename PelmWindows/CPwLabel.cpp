#include "PelmWindows/CPwLabel.h"

#include "PelmWindows/CPwSkin.h"

CPwLabel::CPwLabel() {
  SetNoFocus(true);
  SetColour(0xFFFFFFFF, false);
}

bool CPwLabel::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

void CPwLabel::Draw(Draw_context &context) {
  if (CPwSkin *const skin = GetDrawingSkin()) {
    skin->DrawLabel(context, *this);
  }
}
