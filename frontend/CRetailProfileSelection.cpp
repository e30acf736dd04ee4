/*
 * Lists the user profiles and lets the player choose, create or remove one, or leave the program.
 * OnCreate builds the list with its buttons, and also two question dialogs and the creation
 * window, which belong to the front end rather than to this window. OnShow rebuilds the rows from
 * the manager on each visit, so a profile made in the creation window appears on return. OK passes
 * the chosen name to the manager and to the settings, where the next OnShow reads it. While the
 * window exists, profile failures are shown through the toolkit's message box.
 */
#include "frontend/CRetailProfileSelection.h"

#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailProfileCreation.h"
#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_front_end.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/PwMessageBox.h"
#include "players/CUserProfileManager.h"
#include "players/Profile_Message_Box.h"
#include "players/User_Profile.h"
#include "core/Game_file_manager.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>

namespace {

// The list's edges in pixels from the window's edges, and its scroll bar.
constexpr int32_t PROFILES_LIST_LEFT = 20;
constexpr int32_t PROFILES_LIST_TOP = 70;
constexpr int32_t PROFILES_LIST_RIGHT = 130;
constexpr int32_t PROFILES_LIST_BOTTOM = 70;
constexpr int32_t PROFILES_LIST_SCROLL_BAR_WIDTH = 30;
// The two buttons beside the list, from the right and bottom edges.
constexpr int32_t BUTTON_LEFT = 110;
constexpr int32_t PROFILES_BUTTON_RIGHT = 20;
// Both buttons are placed up from the bottom edge: New spans 135 to 110 and Remove 95 to 70, so
// each is 25 pixels high with 15 between them. Remove ends level with the list, whose right edge
// at 130 leaves 20 pixels before the buttons begin at 110.
constexpr int32_t NEW_TOP = 135;
constexpr int32_t NEW_BOTTOM = 110;
constexpr int32_t REMOVE_TOP = 95;
constexpr int32_t REMOVE_BOTTOM = 70;

// Profile failures are told in the game's own boxes while the front end runs.
void Show_Toolkit_Box(const std::wstring &title, const std::wstring &text) {
  PwMessageBox(title, text, PW_MESSAGE_BOX_OK, true);
}

// The button is given only the address of the command, which stays a member of the window, so the
// window must outlive the button.
CPwButton *Make_Side_Button(CPwWidget &parent, const char *name, const char *captionKey, CPwCommand &command,
                            const int32_t top, const int32_t bottom) {
  CPwButton *const button = new CPwButton;
  button->SetName(name);
  parent.AddChild(button);
  button->SetFont(Retail_fonts::morpheus_20, false);
  button->SetSkin(Retail_window::Get_Game_Skin(), false);
  button->SetText(Language_Strings().LookupNarrow(captionKey));
  button->AddCommand(PW_EVENT_CLICK, &command);
  button->SetLeft(BUTTON_LEFT, CPwWidget::EDGE_FROM_FAR);
  button->SetTop(top, CPwWidget::EDGE_FROM_FAR);
  button->SetRight(PROFILES_BUTTON_RIGHT, CPwWidget::EDGE_FROM_FAR);
  button->SetBottom(bottom, CPwWidget::EDGE_FROM_FAR);
  button->Show(true);
  return button;
}

// Lowers the case one character at a time, for comparing names only; paths shown to the player
// keep the spelling found on the disk.
std::wstring Folded_Name(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](const wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); });
  return text;
}

// The host path of a file in the saved area, for a player who wants it
// back. The game's names ignore letter case; each part takes the case it
// has on the disk.
std::wstring Saved_Host_Path(const std::wstring &name) {
  const Game_file_manager *const files = Game_file_manager::Get();
  if (files == nullptr) {
    return name;
  }
  // The saved area lies beside the data folder: a data path of "game/data" gives "game/saved".
  std::filesystem::path at = std::filesystem::path(files->Get_Data_Path()).parent_path() / "saved";
  size_t start = 0;
  // Walks the parts between backslashes. For "a\b", of size 3, the first pass takes "a" and sets
  // start to 2; the second finds no backslash, takes "b" up to 3 and sets start to 4, which ends
  // the loop.
  while (start <= name.size()) {
    const size_t end = std::min(name.find(L'\\', start), name.size());
    const std::wstring part = name.substr(start, end - start);
    // Stands when no entry matches, so the part then keeps the spelling it came with.
    std::filesystem::path next = at / part;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives no entries instead of throwing.
    for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(at, error)) {
      if (Folded_Name(entry.path().filename().wstring()) == Folded_Name(part)) {
        next = entry.path();
        break;
      }
    }
    at = next;
    start = end + 1;
  }
  return at.wstring();
}

// Profiles that did not load were renamed while the list was read; the
// player is told which, and where they now are, before choosing.
void Tell_Set_Aside_Profiles(CUserProfileManager &manager) {
  for (const CUserProfileManager::Set_Aside_File &file : manager.Take_Set_Aside_Files()) {
    Show_Profile_Message_Box(Language_Strings().LookupNarrow("PROFILE_WINDOW"),
                             L"The profile \"" + file.fileName + L"\" could not be read. It was set aside as \"" +
                                 Saved_Host_Path(file.keptAs) + L"\".");
  }
}

// The dialog becomes a child of the front end, hidden until DoModal runs it. The window that asked
// for it keeps the pointer and destroys it in its own OnDestroy.
Retail_dialog *Make_Question(CPwWidget &frontEnd, const char *textKey) {
  Retail_dialog *const dialog = new Retail_dialog(Retail_dialog::KIND_YES_NO, Language_Strings().LookupNarrow(textKey));
  dialog->Show(false);
  frontEnd.AddChild(dialog);
  return dialog;
}

}  // namespace

CRetailProfileSelection::CRetailProfileSelection(Retail_front_end *const frontEnd, CQvRegistryObj *const settings,
                                                 CUserProfileManager *const profiles)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("PROFILE_SELECTION_WINDOW")),
      settings(settings),
      profiles(profiles),
      newCommand(this, &CRetailProfileSelection::On_New, this),
      removeCommand(this, &CRetailProfileSelection::On_Remove, this) {}

CQvRegistryObj &CRetailProfileSelection::Settings() const {
  return settings != nullptr ? *settings : CQvRegistryObj::Get();
}

// May still return null when there is no process-wide manager, so callers test the result before
// using it.
CUserProfileManager *CRetailProfileSelection::Profiles() const {
  return profiles != nullptr ? profiles : CUserProfileManager::GetInstance();
}

void CRetailProfileSelection::OnCreate() {
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  // From here until OnDestroy, failures reported through Show_Profile_Message_Box reach the player
  // in the toolkit's box.
  Set_Profile_Message_Box(Show_Toolkit_Box);

  exitDialog = Make_Question(*Get_Front_End(), "EXIT_DIALOG_ARE_YOU_SURE");
  deleteDialog = Make_Question(*Get_Front_End(), "PROFILE_DIALOG_DELETE");

  // Receives the raw pointer, null included, and applies the same fallback as Profiles(), so both
  // windows work on the same manager.
  creationWindow = new CRetailProfileCreation(Get_Front_End(), profiles);
  creationWindow->Show(false);
  Get_Front_End()->AddChild(creationWindow);

  profileList = new CPwListBox;
  profileList->SetName("User profiles listbox");
  AddChild(profileList);
  profileList->SetFont(proportional_20, true);
  profileList->SetSkin(Get_Game_Skin(), true);
  profileList->AddColumn(L"", 1.0f);
  profileList->SetScrollBarWidth(PROFILES_LIST_SCROLL_BAR_WIDTH);
  profileList->SetLeft(PROFILES_LIST_LEFT, EDGE_FROM_NEAR);
  profileList->SetTop(PROFILES_LIST_TOP, EDGE_FROM_NEAR);
  profileList->SetRight(PROFILES_LIST_RIGHT, EDGE_FROM_FAR);
  profileList->SetBottom(PROFILES_LIST_BOTTOM, EDGE_FROM_FAR);
  profileList->Show(true);

  newButton = Make_Side_Button(*this, "New profile button", "PROFILE_SELECTION_NEW", newCommand, NEW_TOP, NEW_BOTTOM);
  removeButton = Make_Side_Button(*this, "Remove profile button", "PROFILE_SELECTION_REMOVE", removeCommand,
                                  REMOVE_TOP, REMOVE_BOTTOM);
}

void CRetailProfileSelection::OnDestroy() {
  // The dialogs and the creation window are children of the front end, so they are destroyed here
  // by name and not left to this window's own children.
  Destroy_Widget(exitDialog);
  Destroy_Widget(deleteDialog);
  Destroy_Widget(creationWindow);
  Destroy_Widget(profileList);
  Destroy_Widget(newButton);
  Destroy_Widget(removeButton);
  // Only a created window installed the message box; one that never was must not take away a box
  // set by another.
  if (IsCreated()) {
    Set_Profile_Message_Box(nullptr);
  }
  Retail_menu_window::OnDestroy();
}

void CRetailProfileSelection::OnShow() {
  Retail_menu_window::OnShow();
  if (profileList == nullptr) {
    return;
  }
  // A profile just made is the one its maker wants; else the one chosen
  // last; else, when there is only one, that one.
  std::wstring chosen = creationWindow != nullptr ? creationWindow->Take_Made_Name() : std::wstring();
  // The remembered name is read only when no profile was just made, so a new profile wins over the
  // last choice.
  if (chosen.empty()) {
    Settings().ReadString("", ACTIVE_PROFILE_VALUE, chosen);
  }
  profileList->DeleteAllRows();
  if (CUserProfileManager *const manager = Profiles()) {
    CUserProfileManager::Iterator at;
    for (User_Profile *profile = manager->GetFirstProfile(at); profile != nullptr;
         profile = manager->GetNextProfile(at)) {
      const int32_t row = profileList->AddRow(profile->Get_Name(), nullptr);
      // The match is exact, letter case included. A remembered name whose profile has since been
      // removed matches no row and selects nothing here.
      if (profile->Get_Name() == chosen) {
        profileList->SetSelection(row);
      }
    }
  }
  // A negative selection means no row matched. With two or more rows the choice is left to the
  // player.
  if (profileList->GetSelection() < 0 && profileList->GetRowCount() == 1) {
    profileList->SetSelection(0);
  }
  CPwApplication::Instance().SetFocus(profileList);
  if (CUserProfileManager *const manager = Profiles()) {
    Tell_Set_Aside_Profiles(*manager);
  }
}

int32_t CRetailProfileSelection::Back(CPwWidget *) {
  Cancel();
  return 1;
}

void CRetailProfileSelection::Cancel() {
  // Only the answer 1, Yes, quits; with another answer, or before the dialogs exist, nothing
  // happens.
  if (exitDialog != nullptr && exitDialog->DoModal() == 1) {
    CQvApp::GetApp().PostAppMessage(CQvApp::APP_END_GAME_AND_QUIT, 0, 0);
  }
}

int32_t CRetailProfileSelection::OK() {
  // A missing list, no selected row and a row without text all end as a null name, so one test
  // below covers the three cases.
  const int32_t row = profileList != nullptr ? profileList->GetSelection() : -1;
  const std::wstring *const name = row >= 0 ? profileList->GetItemText(row, 0) : nullptr;
  if (name == nullptr) {
    Show_Profile_Message_Box_Keys("PROFILE_WINOW", "PROFILE_MUST_SELECT_A_PROFILE");
    return 0;
  }
  if (CUserProfileManager *const manager = Profiles()) {
    manager->SetCurrentProfile(*name);
  }
  // Written even when there is no manager. OnShow reads this value to select the same profile next
  // time.
  Settings().WriteString("", ACTIVE_PROFILE_VALUE, *name);
  return 1;
}

// Nothing comes back from here directly: the new name is fetched by OnShow through Take_Made_Name
// when this screen is shown again.
int32_t CRetailProfileSelection::On_New(CPwWidget *) {
  Open_Menu(creationWindow);
  return 0;
}

int32_t CRetailProfileSelection::On_Remove(CPwWidget *) {
  const int32_t row = profileList->GetSelection();
  // The row is tested first, so the player is not asked to confirm when nothing is selected.
  if (row < 0 || deleteDialog->DoModal() != 1) {
    return 0;
  }
  const std::wstring *const name = profileList->GetItemText(row, 0);
  CUserProfileManager *const manager = Profiles();
  // DeleteProfile answers false on success, as CreateProfile does, so the row goes only when the
  // profile is really gone. The name points at the list's own text and must not be used after
  // DeleteRow. The remembered setting is left alone; OnShow copes with a name that has no row.
  if (name != nullptr && manager != nullptr && !manager->DeleteProfile(*name)) {
    profileList->DeleteRow(row);
  }
  return 0;
}
