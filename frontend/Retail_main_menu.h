#pragma once

#include "frontend/Retail_button_menu.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>

class CRetailCreditsWindow;
class Retail_dialog;
class Retail_multiplayer_menu;
class Retail_setup_menu;
class Retail_single_player_menu;

// The column of the front end's five choices: single player, multiplayer,
// setup, credits and exit. It owns the screens they open and the exit
// question.
class Retail_main_menu : public Retail_button_menu {
 public:
  explicit Retail_main_menu(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // Draws the cursor sprites again (a game may have hidden them) and, the
  // first time only, goes on into network play when the command line asked
  // to host or join: backing out of it shows this menu.
  void OnShow() override;

  int32_t Open_Single_Player(CPwWidget *sender);
  int32_t Open_Multiplayer(CPwWidget *sender);
  int32_t Open_Setup(CPwWidget *sender);
  int32_t Open_Credits(CPwWidget *sender);
  // Asks; Yes ends the program after the current frame.
  int32_t Exit(CPwWidget *sender);

  // Null until the menu is created.
  Retail_single_player_menu *Get_Single_Player_Menu() const { return singlePlayerMenu; }
  Retail_multiplayer_menu *Get_Multiplayer_Menu() const { return multiplayerMenu; }
  Retail_setup_menu *Get_Setup_Menu() const { return setupMenu; }
  CRetailCreditsWindow *Get_Credits_Window() const { return creditsWindow; }
  Retail_dialog *Get_Exit_Dialog() const { return exitDialog; }

 protected:
  ~Retail_main_menu() override = default;

 private:
  Retail_single_player_menu *singlePlayerMenu = nullptr;
  Retail_multiplayer_menu *multiplayerMenu = nullptr;
  Retail_setup_menu *setupMenu = nullptr;
  CRetailCreditsWindow *creditsWindow = nullptr;
  Retail_dialog *exitDialog = nullptr;
  bool commandLineActedOn = false;
  TPwCommand<Retail_main_menu> singlePlayerCommand;
  TPwCommand<Retail_main_menu> multiplayerCommand;
  TPwCommand<Retail_main_menu> setupCommand;
  TPwCommand<Retail_main_menu> creditsCommand;
  TPwCommand<Retail_main_menu> exitCommand;
};
