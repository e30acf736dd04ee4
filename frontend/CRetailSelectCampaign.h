#pragma once

#include "frontend/Retail_menu_window.h"

#include "PelmWindows/CPwTextBlock.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <string>

class CPwListBox;
class CRetailCampaignContents;

// Lists the campaign files, shows the chosen one's synopsis, and on OK
// makes it the current campaign and opens its levels over this screen.
class CRetailSelectCampaign : public Retail_menu_window {
 public:
  // The campaigns the game knows by file name, with the key of the name
  // shown for them; a campaign file outside it is shown by its file name.
  struct Known_Campaign {
    const wchar_t *name;
    const char *key;
  };
  static const Known_Campaign KNOWN_CAMPAIGNS[2];

  // The synopsis, on the game skin's panel inside its second border.
  class CCustomTextBlock : public CPwTextBlock {
   public:
    void Draw(Draw_context &context) override;

   protected:
    ~CCustomTextBlock() override = default;
  };

  explicit CRetailSelectCampaign(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  void OnShow() override;
  // Makes the selected campaign current, remembers it and opens its
  // contents; without a selection it asks for one. Always 0: this screen
  // stays under the contents.
  int32_t OK() override;

  // The selection command: the synopsis follows the selected row. Returns 0.
  int32_t On_Selection_Changed(CPwWidget *sender);

  // Null until the screen is created.
  CRetailCampaignContents *Get_Campaign_Contents() const { return campaignContents; }
  CPwListBox *Get_Campaign_List() const { return campaignList; }
  CCustomTextBlock *Get_Synopsis() const { return synopsis; }

 protected:
  ~CRetailSelectCampaign() override = default;

 private:
  void Fill_Campaign_List();
  // The file name (without ".cam") of the selected row's campaign; empty
  // without a selection.
  std::wstring Selected_Campaign_Name() const;

  CRetailCampaignContents *campaignContents = nullptr;
  CPwListBox *campaignList = nullptr;
  CCustomTextBlock *synopsis = nullptr;
  TPwCommand<CRetailSelectCampaign> selectionCommand;
};
