/*
 * Runs a menu entry's command when the left button is released, then closes the menu.
 */
#include "PelmWindows/CPwPopupMenuItemCommand.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwCommand.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwSkinManager.h"

CPwPopupMenuItemCommand::CPwPopupMenuItemCommand() { SetNoFocus(true); }

void CPwPopupMenuItemCommand::Draw(Draw_context &context) {
  CPwSkinManager::Instance().GetCurrentSkin()->DrawPopupCommandItem(context, *this);
}

void CPwPopupMenuItemCommand::OnLButtonUp(int32_t, int32_t, uint32_t) {
  // The command runs while the menu is still shown, and the entry has to survive it.
  if (command != nullptr) {
    command->Invoke(this);
  }
  CPwApplication::Instance().SetFocus(nullptr);
  if (CPwWidget *const menu = GetParent()) {
    menu->Show(false);
  }
}
