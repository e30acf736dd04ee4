/*
 * Builds the single-player menu together with the two screens its buttons lead to. The screens are
 * children of the front end, not of this menu, so OnDestroy has to destroy them itself. The open
 * methods only push what OnCreate made, and their pointers are null before that.
 */
#include "frontend/Retail_single_player_menu.h"

#include "frontend/CRetailSelectCampaign.h"
#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_load_menu.h"

namespace {

std::wstring Single_Player_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

}  // namespace

Retail_single_player_menu::Retail_single_player_menu(Retail_front_end *const frontEnd)
    : Retail_button_menu(frontEnd),
      newCampaignCommand(this, &Retail_single_player_menu::Open_New_Campaign, this),
      loadCommand(this, &Retail_single_player_menu::Open_Load, this) {}

void Retail_single_player_menu::OnCreate() {
  // Creating twice would add a second pair of screens and lose track of the first.
  if (IsCreated()) {
    return;
  }
  Retail_button_menu::OnCreate();
  Build(Single_Player_Text("SINGLE_PLAYER_MENU_TITLE"),
        {
            {Single_Player_Text("SINGLE_PLAYER_MENU_NEW_CAMPAIGN_BUTTON"), &newCampaignCommand, true},
            {Single_Player_Text("SINGLE_PLAYER_MENU_LOAD_BUTTON"), &loadCommand, true},
            {Single_Player_Text("SINGLE_PLAYER_MENU_BACK_BUTTON"), Get_Back_Command(), true},
        });
  Retail_front_end *const frontEnd = Get_Front_End();
  loadMenu = new Retail_load_menu(frontEnd);
  // Hidden before it joins the front end, so that it does not appear until Open_Load pushes it.
  loadMenu->Show(false);
  frontEnd->AddChild(loadMenu);
  campaignSelection = new CRetailSelectCampaign(frontEnd);
  campaignSelection->Show(false);
  frontEnd->AddChild(campaignSelection);
}

void Retail_single_player_menu::OnDestroy() {
  // Both screens must go before the base class tears down the menu.
  if (IsCreated()) {
    Destroy_Widget(loadMenu);
    Destroy_Widget(campaignSelection);
  }
  Retail_button_menu::OnDestroy();
}

int32_t Retail_single_player_menu::Open_New_Campaign(CPwWidget *) {
  front_end_push_menu(*Get_Front_End(), campaignSelection);
  return 1;
}

int32_t Retail_single_player_menu::Open_Load(CPwWidget *) {
  front_end_push_menu(*Get_Front_End(), loadMenu);
  return 1;
}
