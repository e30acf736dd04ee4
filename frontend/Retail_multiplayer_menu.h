#pragma once

#include "frontend/Retail_button_menu.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>

class Retail_browse_multiplayer_games;
class Retail_multiplayer_game_configuraton_menu;

// The way into network play: host (the host configuration) or join (the
// host browser). It owns both screens.
class Retail_multiplayer_menu : public Retail_button_menu {
 public:
  explicit Retail_multiplayer_menu(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // The first time only, goes on to hosting or joining when the command line
  // asked for it; backing out of that screen shows this menu and stays.
  void OnShow() override;

  // Push the host configuration or the host browser. Return 1.
  int32_t Host_Game(CPwWidget *sender);
  int32_t Join_Game(CPwWidget *sender);

  // Null until the menu is created.
  Retail_multiplayer_game_configuraton_menu *Get_Host_Configuration() const { return hostConfiguration; }
  Retail_browse_multiplayer_games *Get_Browser() const { return browser; }

 protected:
  ~Retail_multiplayer_menu() override = default;

 private:
  Retail_multiplayer_game_configuraton_menu *hostConfiguration = nullptr;
  Retail_browse_multiplayer_games *browser = nullptr;
  bool commandLineActedOn = false;
  TPwCommand<Retail_multiplayer_menu> hostCommand;
  TPwCommand<Retail_multiplayer_menu> joinCommand;
};
