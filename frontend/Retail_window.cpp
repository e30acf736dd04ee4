/*
 * Gives front-end windows one look and two empty hooks for derived screens. Each hook runs before
 * the base window's own show or hide handling.
 */
#include "frontend/Retail_window.h"

#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CQuellvaneSkin.h"

Retail_window::Retail_window() {
  SetTitleBar(false);
  ShowCloseButton(false);
  SetMovable(false);
  SetSkin(Get_Game_Skin(), false);
}

void Retail_window::Draw(Draw_context &context) {
  DrawFrame(context);
  if (CPwClientWindow *const client = GetClientWindow()) {
    // The client area takes the window's current skin at every draw, so a later SetSkin reaches it
    // too; the frame keeps the game skin.
    client->SetSkin(GetSkin(), false);
    client->Draw(context);
  }
}

void Retail_window::OnShow() {
  OnShown();
  CPwWindow::OnShow();
}

void Retail_window::OnHide() {
  OnHidden();
  CPwWindow::OnHide();
}

void Retail_window::OnShown() {}

void Retail_window::OnHidden() {}

void Retail_window::DrawFrame(Draw_context &context) { Get_Game_Skin()->DrawWindow(context, *this); }

CPwSkin *Retail_window::Get_Game_Skin() { return CPwSkinManager::Instance().Register<CQuellvaneSkin>(); }
