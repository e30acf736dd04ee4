#include "PelmWindows/CPwLabel.h"

#include "PelmWindows/CPwSkin.h"

// The colour stays the widget's default white, which the game skin
// replaces with its gold text colour.
CPwLabel::CPwLabel() { SetNoFocus(true); }

bool CPwLabel::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

void CPwLabel::Draw(Draw_context &context) {
  if (CPwSkin *const skin = GetDrawingSkin()) {
    skin->DrawLabel(context, *this);
  }
}
