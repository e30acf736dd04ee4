/*
 * Keeps a highlight flag that follows the cursor entering and leaving a menu entry.
 */
#include "PelmWindows/CPwPopupMenuSelectableItem.h"

CPwPopupMenuSelectableItem::CPwPopupMenuSelectableItem() { SetNoFocus(true); }

void CPwPopupMenuSelectableItem::OnMouseEnter(int32_t, int32_t) { highlighted = true; }

void CPwPopupMenuSelectableItem::OnMouseLeave(int32_t, int32_t) { highlighted = false; }
