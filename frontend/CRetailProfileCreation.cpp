/*
 * Asks the player for a name and has the profile manager make a profile of it. OnShow starts each
 * visit with an empty, focused box, and OK hands the typed text over. A name the manager accepted
 * waits in madeName until the selection screen takes it, which is how that screen learns which row
 * to select.
 */
#include "frontend/CRetailProfileCreation.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwLabel.h"
#include "players/CUserProfileManager.h"
#include "players/Profile_Message_Box.h"

#include <utility>

namespace {

// Edges in pixels from the window's own edges.
constexpr int32_t NAME_TOP = 140;
constexpr int32_t NAME_BOTTOM = 165;
constexpr int32_t BOX_LEFT = 190;
constexpr int32_t BOX_RIGHT = 160;
constexpr int32_t LABEL_LEFT = 120;
constexpr int32_t CREATION_LABEL_RIGHT = 20;

// Label and box share one band, from 140 to 165 pixels below the top, so only the sides differ.
// The right edge counts from the far side: in a window 640 pixels wide the box runs from 190 to
// 480.
template <class Widget>
void Creation_Place(Widget &widget, const int32_t left, const int32_t right) {
  widget.SetLeft(left, CPwWidget::EDGE_FROM_NEAR);
  widget.SetTop(NAME_TOP, CPwWidget::EDGE_FROM_NEAR);
  widget.SetRight(right, CPwWidget::EDGE_FROM_FAR);
  widget.SetBottom(NAME_BOTTOM, CPwWidget::EDGE_FROM_NEAR);
}

}  // namespace

CRetailProfileCreation::CRetailProfileCreation(Retail_front_end *const frontEnd, CUserProfileManager *const profiles)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("PROFILE_CREATION_WINDOW")),
      profiles(profiles) {}

void CRetailProfileCreation::OnCreate() {
  // A second run would make another pair of widgets and lose the pointers to the first.
  if (IsCreated()) {
    return;
  }
  SetName("Profile Creation Window");
  Retail_menu_window::OnCreate();

  nameBox = new CPwEditBox;
  nameBox->SetName("name edit box");
  AddChild(nameBox);
  nameBox->SetFont(proportional_20, true);
  nameBox->SetSkin(Get_Game_Skin(), false);
  nameBox->SetMaxLength(NAME_LENGTH_MAX);
  Creation_Place(*nameBox, BOX_LEFT, BOX_RIGHT);
  nameBox->Show(true);

  nameLabel = new CPwLabel;
  nameLabel->SetName("name label");
  AddChild(nameLabel);
  nameLabel->SetFont(morpheus_20, true);
  nameLabel->SetSkin(Get_Game_Skin(), false);
  nameLabel->text = Language_Strings().LookupNarrow("NETWORK_NAME");
  Creation_Place(*nameLabel, LABEL_LEFT, CREATION_LABEL_RIGHT);
  nameLabel->Show(true);
}

void CRetailProfileCreation::OnDestroy() {
  Destroy_Widget(nameBox);
  Destroy_Widget(nameLabel);
  Retail_menu_window::OnDestroy();
}

void CRetailProfileCreation::OnShow() {
  // The frame is laid out again before the box takes the focus.
  Retail_menu_window::OnShow();
  if (nameBox == nullptr) {
    return;
  }
  nameBox->Clear();
  CPwApplication::Instance().SetFocus(nameBox);
}

void CRetailProfileCreation::Cancel() {}

int32_t CRetailProfileCreation::OK() {
  if (nameBox == nullptr || nameBox->GetText().empty()) {
    Show_Profile_Message_Box_Keys("PROFILE_CREATION_WINDOW", "PROFILE_ERROR_CREATING_PROFILE");
    return 0;
  }
  // The fallback is looked up at each OK, not kept from construction, and may itself be null; then
  // no profile is made.
  CUserProfileManager *const manager = profiles != nullptr ? profiles : CUserProfileManager::GetInstance();
  // The manager answers false when it made the profile.
  if (manager != nullptr && !manager->CreateProfile(nameBox->GetText())) {
    // Kept only on success. After a refusal the window still closes with 1, but the selection gets
    // no new name.
    madeName = nameBox->GetText();
  }
  return 1;
}

// The exchange leaves madeName empty, so a later showing of the selection does not pick the same
// profile again.
std::wstring CRetailProfileCreation::Take_Made_Name() { return std::exchange(madeName, std::wstring()); }
