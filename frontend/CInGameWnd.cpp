/*
 * Builds the menu from a table and turns clicks into actions. The menu buttons share menuCommand,
 * and OnButton tells them apart by the sender's id. Save, load and options hide the menu while
 * their own screen runs and show it again afterwards; Close_Menu hides it and ends its modal loop.
 * Actions that end or restart the game first ask for confirmation, then close the menu, and only
 * then tell the application. OnHide gives the focus back to the game, also when the menu is hidden
 * for just a while.
 */
#include "frontend/CInGameWnd.h"

#include "PelmWindows/CPwApplication.h"
#include "frontend/CInGameLoadWnd.h"
#include "frontend/CRetailSaveGame.h"
#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/Widget_Edges.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_window.h"
#include "interface/Game.h"
#include "interface/Game_App.h"
#include "players/Client_Level.h"
#include "players/Game_World.h"

#include <cstdio>

namespace {

struct Menu_Button {
  CInGameWnd::Button_Id id;
  const char *name;
  const char *caption;
  // True for an entry that also appears in the menu of a network game.
  bool network;
};

// The order here is the order on screen, from top to bottom.
constexpr Menu_Button MENU_BUTTONS[] = {
    {CInGameWnd::SAVE_AS, "Save As", "IN_GAME_Save_As", false},
    {CInGameWnd::LOAD_GAME, "Load Game", "SINGLE_PLAYER_MENU_LOAD_BUTTON", false},
    {CInGameWnd::RESTART, "Restart", "IN_GAME_Restart_Level", false},
    {CInGameWnd::OPTIONS, "Options", "IN_GAME_Options", true},
    {CInGameWnd::EXIT_TO_MAIN_MENU, "Exit To Main Menu", "IN_GAME_Exit_To_Main_Menu", true},
    {CInGameWnd::EXIT_APPLICATION, "Exit Application", "IN_GAME_Exit_Application", true},
    {CInGameWnd::RETURN_TO_GAME, "Return To Game", "IN_GAME_Return_To_Game", true},
};

void Post(const int32_t code) {
  if (Game_App *const app = Game_App::Instance()) {
    app->PostAppMessage(code, 0, 0);
  }
}

}  // namespace

CInGameWnd::CInGameWnd(const bool network_) : network(network_), menuCommand(this, &CInGameWnd::OnButton, this) {
  SetName("InGame Window");
}

void CInGameWnd::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  SetTitleBar(false);
  ShowCloseButton(false);
  SetNoFocus(true);
  SetSkin(Retail_window::Get_Game_Skin(), false);
  Place_From_Centre(*this, -200, -212, 200, 212);
  for (const Menu_Button &entry : MENU_BUTTONS) {
    if (network && !entry.network) {
      continue;
    }
    Retail_button *const button = new Retail_button;
    button->SetId(entry.id);
    button->SetName(entry.name);
    button->SetText(Language_Strings().LookupNarrow(entry.caption));
    button->SetFont(morpheus_20, false);
    button->SetNoFocus(true);
    button->SetSkin(Retail_window::Get_Game_Skin(), false);
    // The position follows from the buttons made so far, not from the table index, so skipped
    // entries leave no gap. The cast cuts towards zero: the first top is -192, the second -137 and
    // the seventh 137. A network menu puts Options at -192. The button must therefore be added to
    // the vector only after this line.
    const int32_t top = static_cast<int32_t>(-192.5 + 55.0 * static_cast<double>(buttons.size()));
    AddChild(button);
    Place_From_Centre(*button, -125, top, 125, top + 30);
    button->AddCommand(PW_EVENT_CLICK, &menuCommand);
    button->Show(true);
    buttons.push_back(button);
  }
  exitConfirmation = new Retail_dialog(Retail_dialog::KIND_YES_NO, Language_Strings().Lookup(L"EXIT_DIALOG_ARE_YOU_SURE"));
  AddChild(exitConfirmation);
  // A network menu has no restart button, so this dialog stays null there, and OnButton tests for
  // that.
  if (!network) {
    restartConfirmation =
        new Retail_dialog(Retail_dialog::KIND_YES_NO, Language_Strings().Lookup(L"RESTART_LEVEL_ARE_YOU_SURE"));
    AddChild(restartConfirmation);
  }
}

// Gives null for an entry that the menu leaves out, such as SAVE_AS in a network game.
Retail_button *CInGameWnd::Button(const int32_t id) const {
  for (Retail_button *const button : buttons) {
    if (button->GetId() == id) {
      return button;
    }
  }
  return nullptr;
}

void CInGameWnd::Close_Menu() {
  Show(false);
  CPwApplication::Instance().EndModal();
}

int32_t CInGameWnd::OnButton(CPwWidget *const sender) {
  // A result of 0 means that nothing was done, for a null sender or an unknown id; the menu's own
  // buttons give 1 even when the player backs out.
  if (sender == nullptr) {
    return 0;
  }
  switch (sender->GetId()) {
    case SAVE_AS:
      Run_Save_Dialog();
      return 1;
    case LOAD_GAME: {
      Show(false);
      const bool chosen = CInGameLoadWnd::Run_And_Load(true);
      // The menu comes back in both cases. A cancelled load leaves the player in it, while a
      // chosen save closes it at once.
      Show(true);
      if (chosen) {
        Close_Menu();
      }
      return 1;
    }
    case RESTART: {
      // Only the answer 1 goes ahead; with any other the menu stays open.
      if (restartConfirmation == nullptr || restartConfirmation->DoModal() != 1) {
        return 1;
      }
      Close_Menu();
      const Game *const game = Game::Instance();
      const Client_Level *const level =
          game != nullptr && game->World() != nullptr ? game->World()->Client_Level_Object() : nullptr;
      // The level's file name follows Save As; the restart file stays the
      // file the game began from, as the question says.
      if (level != nullptr) {
        if (Game_App *const app = Game_App::Instance()) {
          app->RestartLevel(level->Restart_File_Name());
        }
      }
      return 1;
    }
    case EXIT_TO_MAIN_MENU:
    case EXIT_APPLICATION:
      if (exitConfirmation->DoModal() != 1) {
        return 1;
      }
      Close_Menu();
      // Both exits share the question and the closing, and differ only in the message posted.
      Post(sender->GetId() == EXIT_TO_MAIN_MENU ? Game_App::APP_END_GAME : Game_App::APP_END_GAME_AND_QUIT);
      return 1;
    case OPTIONS:
      Show(false);
      if (Game_App *const app = Game_App::Instance()) {
        app->Run_Setup_Menu();
      }
      Show(true);
      return 1;
    case RETURN_TO_GAME:
      Close_Menu();
      return 1;
    default:
      return 0;
  }
}

// The menu stays open behind the dialog and comes back after it.
void CInGameWnd::Run_Save_Dialog() {
  CRetailSaveGame *dialog = new CRetailSaveGame;
  CPwApplication &app = CPwApplication::Instance();
  app.AddChild(dialog);
  Place_From_Centre(*dialog, -240, -210, 240, 210);
  Show(false);
  dialog->Show(true);
  app.RunModal(dialog, true);
  // The dialog is destroyed whether or not a game was saved, and the menu reappears either way.
  Show(true);
  Destroy_Widget(dialog);
}

void CInGameWnd::OnHide() {
  CPwWindow::OnHide();
  if (Game *const game = Game::Instance()) {
    CPwApplication::Instance().SetFocus(game);
  }
}

void CInGameWnd::OnDestroy() {
  // The loop takes references, so that Destroy_Widget works on the vector's own pointers and not
  // on copies.
  for (Retail_button *&button : buttons) {
    Destroy_Widget(button);
  }
  // OnCreate places buttons by the vector's size, so old entries would push a new menu down: with
  // seven left over, the first top would be 192 and not -192.
  buttons.clear();
  Destroy_Widget(exitConfirmation);
  Destroy_Widget(restartConfirmation);
  CPwWindow::OnDestroy();
}
