#include "interface/CInGamePanelWnd.h"

#include "PelmWindows/CPwApplication.h"
#include "interface/Game.h"
#include "interface/GameInterface.h"

void CInGamePanelWnd::OnShow() {
  CPwWindow::OnShow();
  Cover_Command_Panel();
}

void CInGamePanelWnd::OnHide() {
  CPwWindow::OnHide();
  Uncover_Command_Panel();
}

void CInGamePanelWnd::Cover_Command_Panel() {
  if (CPwApplication::Instance().GetScreenHeight() >= SHORT_SCREEN_HEIGHT) {
    return;
  }
  if (Game *const game = Game::Instance()) {
    if (CGameInterface *const panel = game->Command_Panel()) {
      panel->Show_Object_Model(nullptr, 0);
    }
  }
  windowOverPanel = true;
}

void CInGamePanelWnd::Uncover_Command_Panel() {
  if (Game *const game = Game::Instance()) {
    CPwApplication::Instance().SetFocus(game);
  }
  windowOverPanel = false;
}
