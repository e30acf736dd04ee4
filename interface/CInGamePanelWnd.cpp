/*
 * Supplies the in-game windows with their common behaviour and parts: showing one covers the
 * command panel of a short screen, hiding one uncovers it, and helpers build titles, buttons,
 * flags and names in the game's skin. The covered state is one static flag shared by all these
 * windows, and windows of other classes can reach it through the static functions. The helpers add
 * what they make to the window and return the pointer, which the derived window keeps in order to
 * destroy it.
 */
#include "interface/CInGamePanelWnd.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "clientserver/Client.h"
#include "core/CStringTable.h"
#include "core/Text_Encoding.h"
#include "interface/Game.h"
#include "interface/GameInterface.h"
#include "players/Client_Player.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Draw_context.h"

#include <cstdio>

void CInGamePanelWnd::OnShow() {
  CPwWindow::OnShow();
  Cover_Command_Panel();
}

void CInGamePanelWnd::OnHide() {
  CPwWindow::OnHide();
  Uncover_Command_Panel();
}

void CInGamePanelWnd::Cover_Command_Panel() {
  // A height of 480 goes on to cover the panel, one of 600 does not: there the panel keeps its
  // model and the flag stays as it was.
  if (CPwApplication::Instance().GetScreenHeight() >= SHORT_SCREEN_HEIGHT) {
    return;
  }
  if (Game *const game = Game::Instance()) {
    if (CGameInterface *const panel = game->Command_Panel()) {
      panel->Show_Object_Model(nullptr, 0);
    }
  }
  // Set even when there is no game or panel to clear, since the flag speaks of the screen and the
  // window alone.
  windowOverPanel = true;
}

void CInGamePanelWnd::Uncover_Command_Panel() {
  // Not limited to short screens: the focus returns to the game at any height. The flag is no
  // counter, so a single call clears it however many windows had set it.
  if (Game *const game = Game::Instance()) {
    CPwApplication::Instance().SetFocus(game);
  }
  windowOverPanel = false;
}

CPwSkin *CInGamePanelWnd::Game_Skin() { return CPwSkinManager::Instance().Register<CQuellvaneSkin>(); }

Client_Player *CInGamePanelWnd::Local_Player() {
  const Client *const client = Client::Instance();
  if (client == nullptr) {
    return nullptr;
  }
  // Before the server chose the local player, the active one stands for it.
  Client_Side_Object *const chosen = client->Local_Player();
  // The cast gives null both for a missing object and for one that is not a Client_Player, so
  // callers have one case to test.
  return dynamic_cast<Client_Player *>(chosen != nullptr ? chosen : client->Find_Object(client->Active_Player_Id()));
}

bool CInGamePanelWnd::Is_Listed(const Client_Player &player, const Client_Player *const local) {
  // The local player is recognised by address; with a null local nobody is left out on that
  // ground.
  return &player != local && !player.Is_Neutral() && !player.Is_Baresark() && !player.Is_Destroyed();
}

void CInGamePanelWnd::Place_In_Window(CPwWidget &child, const int32_t left, const int32_t top, const int32_t right,
                                      const int32_t bottom) {
  child.SetLeft(left, EDGE_FROM_NEAR);
  child.SetTop(top, EDGE_FROM_NEAR);
  child.SetRight(right, EDGE_FROM_NEAR);
  child.SetBottom(bottom, EDGE_FROM_NEAR);
}

CPwLabel *CInGamePanelWnd::Add_Title(const wchar_t *const key) {
  CPwLabel *const label = new CPwLabel;
  label->text = Global_String_Table().Lookup(key);
  label->horizontalAlignment = CPwLabel::ALIGN_CENTRE;
  label->verticalAlignment = CPwLabel::ALIGN_TOP;
  AddChild(label);
  label->SetLeft(20, EDGE_FROM_NEAR);
  label->SetTop(20, EDGE_FROM_NEAR);
  label->SetRight(20, EDGE_FROM_FAR);
  label->SetBottom(50, EDGE_FROM_NEAR);
  label->SetFont(TITLE_FONT, false);
  label->SetSkin(Game_Skin(), false);
  label->Show(true);
  return label;
}

CPwButton *CInGamePanelWnd::Add_Bottom_Button(const char *const name, const wchar_t *const key, const int32_t left,
                                              const int32_t right, CPwCommand *const command) {
  CPwButton *const button = new CPwButton;
  button->SetName(name);
  button->SetText(Global_String_Table().Lookup(key));
  AddChild(button);
  button->SetLeft(left, EDGE_FROM_CENTRE);
  button->SetTop(55, EDGE_FROM_FAR);
  button->SetRight(right, EDGE_FROM_CENTRE);
  button->SetBottom(20, EDGE_FROM_FAR);
  button->SetFont(TEXT_FONT, false);
  button->SetSkin(Game_Skin(), false);
  button->SetNoFocus(true);
  // The command stays the caller's: it must live as long as the button can be clicked.
  button->AddCommand(PW_EVENT_CLICK, command);
  button->Show(true);
  return button;
}

CPwBitmap *CInGamePanelWnd::Add_Flag(const Client_Player &player, const int32_t left, const int32_t top,
                                     const int32_t right, const int32_t bottom) {
  CPwBitmap *const flag = new CPwBitmap;
  flag->SetName("Player flag");
  AddChild(flag);
  Place_In_Window(*flag, left, top, right, bottom);
  flag->SetSkin(Game_Skin(), false);
  flag->SetNoFocus(true);
  // Colour index 3 gives "Player Flag 3.tga". The longest int has 11 characters, which makes 55
  // with the path and the closing zero, so 96 bytes are enough.
  char image[96];
  std::snprintf(image, sizeof image, "Interface\\Ingame\\Diplomacy\\Player Flag %d.tga",
                static_cast<int>(player.Colour_Index()));
  flag->SetImage(image);
  flag->Show(true);
  return flag;
}

CPwLabel *CInGamePanelWnd::Add_Name(const Client_Player &player, const int32_t left, const int32_t top,
                                    const int32_t right, const int32_t bottom) {
  CPwLabel *const label = new CPwLabel;
  // A player the server gave no shown name goes by its own.
  label->text = player.Display_Name().empty() ? Ansi_To_Wide(player.Name()) : player.Display_Name();
  label->horizontalAlignment = CPwLabel::ALIGN_LEFT;
  label->verticalAlignment = CPwLabel::ALIGN_MIDDLE;
  AddChild(label);
  Place_In_Window(*label, left, top, right, bottom);
  label->SetFont(TEXT_FONT, false);
  label->SetSkin(Game_Skin(), false);
  label->Show(true);
  return label;
}

void CInGamePanelWnd::Fit_Names(const std::vector<CPwLabel *> &labels, Draw_context &context) {
  for (CPwLabel *const label : labels) {
    // A tooltip is the mark of a name already cut.
    if (label == nullptr || label->GetTooltipText() != nullptr) {
      continue;
    }
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    label->GetScreenRect(left, top, right, bottom);
    context.Set_Font(label->GetDrawingFont());
    // The cutting works on a copy, because the label's full text is still needed for the tooltip.
    std::wstring shown = label->text;
    if (label->FitTextToWidth(shown, right - left, context)) {
      // The tooltip must be set before the text is replaced, or the whole name would be lost. It
      // also makes later calls skip this label; a name that fits is measured again each time.
      label->SetTooltipText(label->text);
      label->text = shown;
    }
  }
}

void CInGamePanelWnd::Draw_Grid_Line(Draw_context &context, const int32_t x0, const int32_t y0, const int32_t x1,
                                     const int32_t y1) {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  // The corner is cut to whole pixels once and both ends are counted from it, so lines sharing a
  // coordinate meet exactly.
  const int32_t x = static_cast<int32_t>(left);
  const int32_t y = static_cast<int32_t>(top);
  context.Draw_Line_Points(x + x0, y + y0, x + x1, y + y1, Colour(GRID_COLOUR));
}
