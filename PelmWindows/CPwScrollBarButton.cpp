/*
 * Draws an arrow button through the skin operation chosen by its arrow kind, which the bar's
 * Layout sets to match the orientation.
 */
#include "PelmWindows/CPwScrollBarButton.h"

#include "PelmWindows/CPwSkin.h"

CPwScrollBarButton::CPwScrollBarButton() { SetNoFocus(true); }

void CPwScrollBarButton::Draw(Draw_context &context) {
  CPwSkin *const skin = GetDrawingSkin();
  if (skin == nullptr) {
    return;
  }
  switch (arrowKind) {
    case ARROW_LEFT: skin->DrawScrollLeftButton(context, *this); break;
    case ARROW_RIGHT: skin->DrawScrollRightButton(context, *this); break;
    case ARROW_UP: skin->DrawScrollUpButton(context, *this); break;
    case ARROW_DOWN: skin->DrawScrollDownButton(context, *this); break;
    // ARROW_NONE, the kind a new button has, ends here.
    default: break;
  }
}
