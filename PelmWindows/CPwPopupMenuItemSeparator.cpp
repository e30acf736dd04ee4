/*
 * Draws a menu separator with the current skin and keeps it from taking the keyboard focus.
 */
#include "PelmWindows/CPwPopupMenuItemSeparator.h"

#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwSkinManager.h"

CPwPopupMenuItemSeparator::CPwPopupMenuItemSeparator() { SetNoFocus(true); }

void CPwPopupMenuItemSeparator::Draw(Draw_context &context) {
  CPwSkinManager::Instance().GetCurrentSkin()->DrawPopupSeparator(context, *this);
}
