/*
 * Puts up the front end's first column of buttons and makes the windows behind it. OnCreate hands
 * Build one command per button, then makes the four screens and the exit question and adds them to
 * the front end, not to this menu. A click runs its command, which calls the matching handler
 * here, and the handler for a screen pushes the ready-made window on the menu stack. OnShow can
 * take the same path without a click when the command line asks for network play.
 */
#include "frontend/Retail_main_menu.h"

#include "frontend/CQvApp.h"
#include "frontend/CRetailCreditsWindow.h"
#include "frontend/Command_Line.h"
#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_multiplayer_menu.h"
#include "frontend/Retail_setup_menu.h"
#include "frontend/Retail_single_player_menu.h"

#include "v/Rasteriser/DirectX_8/Game_interface.h"

namespace {

std::wstring Main_Menu_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

}  // namespace

Retail_main_menu::Retail_main_menu(Retail_front_end *const frontEnd)
    : Retail_button_menu(frontEnd),
      singlePlayerCommand(this, &Retail_main_menu::Open_Single_Player, this),
      multiplayerCommand(this, &Retail_main_menu::Open_Multiplayer, this),
      setupCommand(this, &Retail_main_menu::Open_Setup, this),
      creditsCommand(this, &Retail_main_menu::Open_Credits, this),
      exitCommand(this, &Retail_main_menu::Exit, this) {}

void Retail_main_menu::OnCreate() {
  // A second call would make another set of screens and lose the pointers to the first.
  if (IsCreated()) {
    return;
  }
  Retail_button_menu::OnCreate();
  Build(Main_Menu_Text("MAIN_MENU_TITLE"),
        {
            {Main_Menu_Text("MAIN_MENU_SINGLE_PLAYER_BUTTON"), &singlePlayerCommand, true},
            {Main_Menu_Text("MAIN_MENU_MULTIPLAYER_BUTTON"), &multiplayerCommand, true},
            {Main_Menu_Text("MAIN_MENU_SETUP_BUTTON"), &setupCommand, true},
            {Main_Menu_Text("MAIN_MENU_CREDITS_BUTTON"), &creditsCommand, true},
            {Main_Menu_Text("MAIN_MENU_EXIT_BUTTON"), &exitCommand, true},
        });

  Retail_front_end *const frontEnd = Get_Front_End();
  singlePlayerMenu = new Retail_single_player_menu(frontEnd);
  multiplayerMenu = new Retail_multiplayer_menu(frontEnd);
  setupMenu = new Retail_setup_menu(frontEnd, true);
  creditsWindow = new CRetailCreditsWindow(frontEnd);
  exitDialog = new Retail_dialog(Retail_dialog::KIND_YES_NO, Main_Menu_Text("EXIT_DIALOG_ARE_YOU_SURE"));
  // The five pointers have different types, and the braced list needs one common type, hence the
  // casts to the base class.
  for (CPwWidget *const owned : {static_cast<CPwWidget *>(singlePlayerMenu), static_cast<CPwWidget *>(multiplayerMenu),
                                 static_cast<CPwWidget *>(setupMenu), static_cast<CPwWidget *>(creditsWindow),
                                 static_cast<CPwWidget *>(exitDialog)}) {
    frontEnd->AddChild(owned);
  }
}

void Retail_main_menu::OnDestroy() {
  if (IsCreated()) {
    Destroy_Widget(singlePlayerMenu);
    Destroy_Widget(multiplayerMenu);
    Destroy_Widget(setupMenu);
    Destroy_Widget(creditsWindow);
    Destroy_Widget(exitDialog);
  }
  Retail_button_menu::OnDestroy();
}

void Retail_main_menu::OnShow() {
  Retail_button_menu::OnShow();
  if (Game_interface *const engine = Get_Front_End()->Get_Engine()) {
    engine->Show_Cursor_Sprites();
  }
  if (commandLineActedOn) {
    return;
  }
  // Set before looking at the options, so a start without host or join uses up the one chance as
  // well.
  commandLineActedOn = true;
  const Command_Line_Options &options = Process_Command_Line();
  if (options.host || options.join) {
    // Open_Multiplayer ignores its sender, so null will do; the multiplayer menu's own OnShow then
    // chooses between hosting and joining.
    Open_Multiplayer(nullptr);
  }
}

int32_t Retail_main_menu::Open_Single_Player(CPwWidget *) {
  Open_Menu(singlePlayerMenu);
  return 1;
}

int32_t Retail_main_menu::Open_Multiplayer(CPwWidget *) {
  Open_Menu(multiplayerMenu);
  return 1;
}

int32_t Retail_main_menu::Open_Setup(CPwWidget *) {
  Open_Menu(setupMenu);
  return 1;
}

int32_t Retail_main_menu::Open_Credits(CPwWidget *) {
  Open_Menu(creditsWindow);
  return 1;
}

int32_t Retail_main_menu::Exit(CPwWidget *) {
  // Any answer but 1 leaves the menu as it was.
  if (exitDialog->DoModal() == 1) {
    CQvApp::GetApp().PostAppMessage(CQvApp::APP_END_GAME_AND_QUIT, 0, 0);
  }
  return 1;
}
