#pragma once

#include "frontend/Retail_button_menu.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>

class CRetailSelectCampaign;
class Retail_load_menu;

// The way into a single-player game: a new campaign, a saved game, or back
// to the main menu. It owns the campaign selection and the load menu, which
// live on the front end hidden until pushed.
class Retail_single_player_menu : public Retail_button_menu {
 public:
  explicit Retail_single_player_menu(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;

  // Both push their screen and return 1.
  int32_t Open_New_Campaign(CPwWidget *sender);
  int32_t Open_Load(CPwWidget *sender);

  // Null until the menu is created.
  CRetailSelectCampaign *Get_Campaign_Selection() const { return campaignSelection; }
  Retail_load_menu *Get_Load_Menu() const { return loadMenu; }

 protected:
  ~Retail_single_player_menu() override = default;

 private:
  CRetailSelectCampaign *campaignSelection = nullptr;
  TPwCommand<Retail_single_player_menu> newCampaignCommand;
  TPwCommand<Retail_single_player_menu> loadCommand;
  Retail_load_menu *loadMenu = nullptr;
};
