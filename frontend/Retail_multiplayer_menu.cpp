/*
 * Offers hosting or joining a network game and makes the two screens that do it. OnCreate makes
 * them and adds them to the front end, so a click only has to push the right one, and OnDestroy
 * takes them down again. OnShow pushes one by itself when the command line asks for it; the main
 * menu opens this menu for that purpose, so the host or join screen ends up above both menus.
 */
#include "frontend/Retail_multiplayer_menu.h"

#include "frontend/Command_Line.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_browse_multiplayer_games.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_multiplayer_game_configuraton_menu.h"

#include "PelmWindows/Destroy_Widget.h"

namespace {

std::wstring Multiplayer_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

}  // namespace

Retail_multiplayer_menu::Retail_multiplayer_menu(Retail_front_end *const frontEnd)
    : Retail_button_menu(frontEnd),
      hostCommand(this, &Retail_multiplayer_menu::Host_Game, this),
      joinCommand(this, &Retail_multiplayer_menu::Join_Game, this) {}

void Retail_multiplayer_menu::OnCreate() {
  if (IsCreated()) {
    return;
  }
  Retail_button_menu::OnCreate();
  // Back uses the inherited command, so only the first two buttons need handlers here.
  Build(Multiplayer_Text("MULTIPLAYER_MENU_TITLE"),
        {
            {Multiplayer_Text("MULTIPLAYER_MENU_HOST_GAME_BUTTON"), &hostCommand, true},
            {Multiplayer_Text("MULTIPLAYER_MENU_JOIN_GAME_BUTTON"), &joinCommand, true},
            {Multiplayer_Text("MULTIPLAYER_MENU_BACK_BUTTON"), Get_Back_Command(), true},
        });
  Retail_front_end *const frontEnd = Get_Front_End();
  hostConfiguration = new Retail_multiplayer_game_configuraton_menu(frontEnd);
  browser = new Retail_browse_multiplayer_games(frontEnd);
  frontEnd->AddChild(hostConfiguration);
  frontEnd->AddChild(browser);
}

void Retail_multiplayer_menu::OnDestroy() {
  if (IsCreated()) {
    Destroy_Widget(hostConfiguration);
    Destroy_Widget(browser);
  }
  Retail_button_menu::OnDestroy();
}

void Retail_multiplayer_menu::OnShow() {
  Retail_button_menu::OnShow();
  // Once per start: backing out of the screen the command line opened
  // shows this menu, and with it the way back to the main menu's Exit.
  if (commandLineActedOn) {
    return;
  }
  // Set whatever the options say, so a first showing without them also counts.
  commandLineActedOn = true;
  const Command_Line_Options &options = Process_Command_Line();
  // Hosting wins when both options are set.
  if (options.host) {
    Host_Game(nullptr);
  } else if (options.join) {
    Join_Game(nullptr);
  }
}

int32_t Retail_multiplayer_menu::Host_Game(CPwWidget *) {
  Open_Menu(hostConfiguration);
  return 1;
}

int32_t Retail_multiplayer_menu::Join_Game(CPwWidget *) {
  Open_Menu(browser);
  return 1;
}
