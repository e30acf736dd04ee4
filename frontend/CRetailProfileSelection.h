#pragma once

#include "frontend/Retail_menu_window.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>

class CPwButton;
class CPwListBox;
class CQvRegistryObj;
class CRetailProfileCreation;
class CUserProfileManager;
class Retail_dialog;

// The first screen of the front end: the player picks, creates or removes
// a profile. OK makes the chosen profile current and remembers it in the
// settings; Cancel asks whether to leave the program, and never takes the
// screen off the stack.
class CRetailProfileSelection : public Retail_menu_window {
 public:
  // The setting that remembers the profile chosen last.
  static constexpr const char *ACTIVE_PROFILE_VALUE = "Active User Profile";

  // settings and profiles are borrowed; null means the process's own.
  CRetailProfileSelection(Retail_front_end *frontEnd, CQvRegistryObj *settings = nullptr,
                          CUserProfileManager *profiles = nullptr);

  void OnCreate() override;
  void OnDestroy() override;
  // Lists the profiles again and selects the one just made, else the one
  // the settings remember, else the only one there is.
  void OnShow() override;
  // Runs Cancel and stays on the stack. Returns 1.
  int32_t Back(CPwWidget *sender) override;
  // Asks whether to quit; Yes ends the program through the application.
  void Cancel() override;
  int32_t OK() override;

  int32_t On_New(CPwWidget *sender);
  int32_t On_Remove(CPwWidget *sender);

  CPwListBox *Get_Profile_List() const { return profileList; }
  CPwButton *Get_New_Button() const { return newButton; }
  CPwButton *Get_Remove_Button() const { return removeButton; }
  CRetailProfileCreation *Get_Creation_Window() const { return creationWindow; }
  Retail_dialog *Get_Exit_Dialog() const { return exitDialog; }
  Retail_dialog *Get_Delete_Dialog() const { return deleteDialog; }

 protected:
  ~CRetailProfileSelection() override = default;

 private:
  CQvRegistryObj &Settings() const;
  CUserProfileManager *Profiles() const;

  CQvRegistryObj *settings;
  CUserProfileManager *profiles;
  CRetailProfileCreation *creationWindow = nullptr;
  Retail_dialog *exitDialog = nullptr;
  Retail_dialog *deleteDialog = nullptr;
  CPwListBox *profileList = nullptr;
  CPwButton *newButton = nullptr;
  CPwButton *removeButton = nullptr;
  TPwCommand<CRetailProfileSelection> newCommand;
  TPwCommand<CRetailProfileSelection> removeCommand;
};
