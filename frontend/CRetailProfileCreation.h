#pragma once

#include "frontend/Retail_menu_window.h"

#include <cstdint>
#include <string>

class CPwEditBox;
class CPwLabel;
class CUserProfileManager;

// The screen that asks for a new profile's name. OK with a name asks the
// profile manager to make the profile and goes back to the selection,
// whatever the manager answers (it tells the player itself).
class CRetailProfileCreation : public Retail_menu_window {
 public:
  // The longest name the box takes, in characters.
  static constexpr uint32_t NAME_LENGTH_MAX = 40;

  // profiles: the manager to make profiles in (borrowed); null means the
  // process's manager.
  CRetailProfileCreation(Retail_front_end *frontEnd, CUserProfileManager *profiles = nullptr);

  void OnCreate() override;
  void OnDestroy() override;
  // Empties the name box and gives it the keyboard focus.
  void OnShow() override;
  // Leaving without a name changes nothing.
  void Cancel() override;
  int32_t OK() override;

  CPwEditBox *Get_Name_Box() const { return nameBox; }
  CPwLabel *Get_Name_Label() const { return nameLabel; }
  // The name of the profile this window made last, which the selection
  // takes once to select it; empty when none was made since.
  std::wstring Take_Made_Name();

 protected:
  ~CRetailProfileCreation() override = default;

 private:
  CUserProfileManager *profiles;
  CPwEditBox *nameBox = nullptr;
  CPwLabel *nameLabel = nullptr;
  std::wstring madeName;
};
