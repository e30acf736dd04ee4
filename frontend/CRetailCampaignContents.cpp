/*
 * Lists the levels of the current campaign that the active profile has unlocked and starts the one
 * picked. Each showing rebuilds the rows: the profile's entry for the campaign supplies file
 * names, the level folder confirms them, and KNOWN_LEVELS turns them into shown names, with the
 * table index carried as row data. When no row results, the campaign's first level is unlocked and
 * the list is built once more. OK turns the selected row back into a file name, stores it for the
 * next preselection and posts a start message that points into startPath.
 */
#include "frontend/CRetailCampaignContents.h"

#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"

#include "PelmWindows/CPwApplication.h"
#include "core/Diagnostic_Trace.h"
#include "core/File_search.h"
#include "core/Game_file_manager.h"
#include "players/CUserProfileManager.h"
#include "players/Campaign.h"
#include "players/User_Profile.h"

#include <memory>

namespace {

constexpr const char *LAST_LEVEL_VALUE = "LastSelectedCampaignName";
constexpr const wchar_t *LEVEL_PATTERN = L"save_games\\*.lvl";
constexpr const wchar_t *LEVEL_FOLDER = L"Save_Games\\";

// Edges in pixels from the window's edges.
constexpr int32_t CONTENTS_LIST_LEFT = 20;
constexpr int32_t CONTENTS_LIST_TOP = 80;
constexpr int32_t CONTENTS_LIST_RIGHT = 20;
constexpr int32_t CONTENTS_LIST_BOTTOM = 70;
constexpr int32_t CONTENTS_SCROLL_BAR_WIDTH = 25;
// Windows' longest path, which bounds a level's leaf name.
constexpr size_t MAX_LEAF_LENGTH = 260;

// The index itself travels in the pointer and nothing is pointed to. -1 survives the round trip,
// and a null pointer means index 0, not a missing value.
void *Contents_Row_Data(const intptr_t index) { return reinterpret_cast<void *>(index); }
intptr_t Contents_Row_Index(void *const data) { return reinterpret_cast<intptr_t>(data); }

// Folds A to Z only, so letters outside ASCII must match exactly. The size check comes first
// because the loop indexes b by the length of a.
bool Contents_Equal_Ignoring_Ascii_Case(const std::wstring &a, const std::wstring &b) {
  if (a.size() != b.size()) {
    return false;
  }
  const auto fold = [](const wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) {
      return false;
    }
  }
  return true;
}

// The level folder's file of exactly that name (letter case included): a
// profile may only reach levels it names precisely.
bool Level_File_Exists(const std::wstring &name) {
  // Each call searches the folder afresh. A missing file manager or a failed search counts as a
  // missing file, so the level is left out of the list.
  Game_file_manager *const files = Game_file_manager::Get();
  const std::unique_ptr<File_search> search =
      files != nullptr ? files->Find_Files(LEVEL_PATTERN, false, true, false) : nullptr;
  if (search == nullptr) {
    return false;
  }
  while (const wchar_t *const found = search->Next(false, nullptr)) {
    // Compares characters, not pointers, and minds letter case: "prologue.lvl" in a profile does
    // not find "Prologue.lvl" on disk.
    if (name == found) {
      return true;
    }
  }
  return false;
}

// Reentry guard for the first level's unlock: the rebuild after it must not
// unlock again when the level's file is missing.
bool &Unlocking_First_Level() {
  static bool unlocking = false;
  return unlocking;
}

}  // namespace

// Rows hold indexes into this table only while the list stands; the settings keep the file name.
// Entries may therefore be reordered, but the array size is written both here and in the header.
const CRetailCampaignContents::Known_Level CRetailCampaignContents::KNOWN_LEVELS[25] = {
    {L"Prologue.lvl", "PROLOGUE_NAME"},
    {L"Level 1 - Flight To Esterland.lvl", "CHAPTER1_FLIGHT_TO_ESTERLAND"},
    {L"Pagan Level 2 - Esterland Invaded.lvl", "PAGAN2_ESTERLAND_INVADED"},
    {L"Pagan Level 3 - Retreat And Regroup.lvl", "PAGAN3_RETREAT_AND_REGROUP"},
    {L"Pagan Level 4 - The Veldmark Wilds.lvl", "PAGAN4_VELDMARK_WILDS"},
    {L"Pagan Level 5 - Sneaky Succubi.lvl", "PAGAN5_SNEAKY_SUCCUBI"},
    {L"Pagan Level 6 - Recruit Pagans.lvl", "PAGAN6_RECRUIT_THE_PAGANS"},
    {L"Pagan Level 7 - Kill The Bishop.lvl", "PAGAN7_KILL_THE_BISHOP"},
    {L"Pagan Level 8 - The Patriarch's Mercenaries.lvl", "PAGAN8_PATRIARCHS_MERCENARIES"},
    {L"Celestial Level 2 - Revolution.lvl", "CELESTIAL2_REVOLUTION"},
    {L"Celestial Level 3 - Rescue Edric.lvl", "CELESTIAL3_RESCUE_EDRIC"},
    {L"Celestial Level 4 - Rodmar Attacks Edric.lvl", "CELESTIAL4_RODMAR_ATTACKS_EDRIC"},
    {L"Celestial Level 5 - Crusade.lvl", "CELESTIAL5_CRUSADE"},
    {L"Celestial Level 6 - Valley Of Demons.lvl", "CELESTIAL6_VALLEY_OF_DEMONS"},
    {L"Celestial Level 7 - Knights Of The Sacred Sepulchre.lvl", "CELESTIAL7_KNIGHTS_OF_THE_SACRED_SEPULCHRE"},
    {L"Celestial Level 8 - Varomund.lvl", "CELESTIAL8_VAROMUND"},
    {L"Tech Level 5 - The Siege Of Castrel.lvl", "TECH5_PAGAN_SIEGE_OF_CASTREL"},
    {L"Tech Level 6 - Ambush.lvl", "TECH6_CONVOY"},
    {L"Tech Level 7 - Bombards At Dawn.lvl", "TECH7_BOMBARDS_AT_DAWN"},
    {L"Tech Level 8 - Edric The Fanatic.lvl", "TECH8_EDRIC_THE_FANATIC"},
    {L"Tech Level 9 - Defeat The Patriarch.lvl", "TECH9_DEFEAT_THE_PATRIARCH"},
    {L"Advanced Economy.lvl", "Advanced_Economic_Tutorial"},
    {L"Advanced Military.lvl", "Advanced_Military_Tutorial"},
    {L"Basic Economy.lvl", "Basic_Economic_Tutorial"},
    {L"Basic Military.lvl", "Basic_Military_Tutorial"},
};

// Matched against the file name in the profile, not the name shown. The three levels stand here
// with and without their numbered prefix, so either form of the file is coloured.
const wchar_t *const CRetailCampaignContents::HIGHLIGHTED_LEVELS[6] = {
    L"Pagan Level 4 - The Veldmark Wilds.lvl",
    L"Celestial Level 4 - Rodmar Attacks Edric.lvl",
    L"Level 1 - Flight To Esterland.lvl",
    L"The Veldmark Wilds.lvl",
    L"Rodmar Attacks Edric.lvl",
    L"Flight To Esterland.lvl",
};

// The list box is made here with its single column; OnCreate names it, places it and adds it to
// the window.
CRetailCampaignContents::CRetailCampaignContents(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("CAMPAIGN_CONTENTS")),
      levelList(new Retail_list_box) {
  levelList->SetShowExtensions(false);
  levelList->AddColumn(L"", 1.0f);
}

void CRetailCampaignContents::OnCreate() {
  // A second call would add the list to the window again.
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  levelList->SetName("file listbox");
  AddChild(levelList);
  levelList->SetFont(proportional_20, true);
  levelList->SetLeft(CONTENTS_LIST_LEFT, EDGE_FROM_NEAR);
  levelList->SetTop(CONTENTS_LIST_TOP, EDGE_FROM_NEAR);
  // Right and bottom count from the far edges, so the list grows with the window: in one 800
  // pixels wide it runs from 20 to 780.
  levelList->SetRight(CONTENTS_LIST_RIGHT, EDGE_FROM_FAR);
  levelList->SetBottom(CONTENTS_LIST_BOTTOM, EDGE_FROM_FAR);
  levelList->SetSkin(Get_Game_Skin(), true);
  levelList->Show(true);
  levelList->SetScrollBarWidth(CONTENTS_SCROLL_BAR_WIDTH);
}

void CRetailCampaignContents::OnDestroy() {
  Destroy_Widget(levelList);
  Retail_menu_window::OnDestroy();
}

// Rebuilt at each showing, because levels may have been unlocked or files changed since the last
// one.
void CRetailCampaignContents::OnShow() {
  Retail_menu_window::OnShow();
  Rebuild_Level_List();
  CPwApplication::Instance().SetFocus(levelList);
}

void CRetailCampaignContents::Rebuild_Level_List() {
  if (levelList == nullptr) {
    return;
  }
  // Cleared before the profile is looked at, so without a profile or campaign the list ends empty
  // instead of keeping another profile's levels.
  levelList->DeleteAllRows();
  CUserProfileManager *const profiles = Get_Front_End()->Get_Profiles();
  User_Profile *const profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
  const Campaign *const campaign = Campaign::Get_Current();
  if (profile == nullptr || campaign == nullptr) {
    Diagnostic_Trace("No level can be offered without a current profile and campaign.\n");
    return;
  }
  // A profile without an entry for this campaign adds no rows and so reaches the first-level
  // unlock below.
  if (const User_Profile::Campaign_Entry *const entry = profile->Find_Campaign(campaign->Get_Name())) {
    std::wstring remembered;
    // On a first run the value does not exist and the text comes back empty, which equals no
    // listed level, so nothing is preselected.
    Get_Front_End()->Get_Settings().ReadString("", LAST_LEVEL_VALUE, remembered);
    for (const std::wstring &level : entry->levels) {
      // A level whose file is missing is only left out of the list; the profile keeps it, and it
      // returns once the file does.
      if (!Level_File_Exists(level)) {
        continue;
      }
      std::wstring text = level;
      // -1 marks a level outside the table: its file name is the row's text, and OK takes the name
      // from there.
      intptr_t index = -1;
      for (size_t j = 0; j < std::size(KNOWN_LEVELS); ++j) {
        if (level == KNOWN_LEVELS[j].file) {
          text = Language_Strings().LookupNarrow(KNOWN_LEVELS[j].key);
          index = static_cast<intptr_t>(j);
          break;
        }
      }
      const int32_t row = levelList->AddRow(text, Contents_Row_Data(index));
      for (const wchar_t *const highlighted : HIGHLIGHTED_LEVELS) {
        if (level == highlighted) {
          levelList->SetItemColour(row, 0, HIGHLIGHT_COLOUR);
          break;
        }
      }
      // Letter case is ignored here although the file check minds it, since this only preselects a
      // row.
      if (Contents_Equal_Ignoring_Ascii_Case(level, remembered)) {
        levelList->SetSelection(row);
      }
    }
  }
  // With no rows, the flag is set, the first level is unlocked and this method calls itself once.
  // If the inner call still finds no file, the set flag stops it from going deeper. The outer call
  // then clears the flag for later showings.
  if (levelList->GetRowCount() == 0 && !Unlocking_First_Level()) {
    Unlocking_First_Level() = true;
    if (Unlock_First_Level()) {
      Rebuild_Level_List();
    }
    Unlocking_First_Level() = false;
  }
}

// The campaign's first level, filed for the profile by its leaf name.
bool CRetailCampaignContents::Unlock_First_Level() {
  // Needs a current campaign and profile, neither of which is checked here; Rebuild_Level_List
  // returns early without them.
  const std::wstring &first = Campaign::Get_Current()->GetFirstLevel();
  // Both slash kinds separate folders: "Save_Games\\Prologue.lvl" gives "Prologue.lvl", and a name
  // without a slash is taken whole. A path that ends in a slash gives an empty leaf, which is
  // refused below.
  const size_t slash = first.find_last_of(L"\\/");
  std::wstring leaf = slash == std::wstring::npos ? first : first.substr(slash + 1);
  if (leaf.empty() || leaf.size() > MAX_LEAF_LENGTH) {
    Diagnostic_Trace("The current campaign names no first level to unlock.\n");
    return false;
  }
  CUserProfileManager *const profiles = Get_Front_End()->Get_Profiles();
  profiles->GetCurrentProfile()->Unlock_Level(leaf);
  return true;
}

int32_t CRetailCampaignContents::OK() {
  // Without a list or a selected row, text stays null and OK does nothing.
  const int32_t row = levelList != nullptr ? levelList->GetSelection() : -1;
  const std::wstring *const text = row >= 0 ? levelList->GetItemText(row, 0) : nullptr;
  if (text == nullptr) {
    return 0;
  }
  // The row's text is a translated name for known levels, so the file has to come from the table.
  // Index -1 fails the range check and takes the text instead.
  const intptr_t index = Contents_Row_Index(levelList->GetItemData(row));
  const std::wstring file =
      index >= 0 && static_cast<size_t>(index) < std::size(KNOWN_LEVELS) ? KNOWN_LEVELS[index].file : *text;
  // The file name is stored rather than the shown name, because Rebuild_Level_List compares it
  // with the profile's file names and a change of language must not lose it.
  Get_Front_End()->Get_Settings().WriteString("", LAST_LEVEL_VALUE, file);
  // Kept in a member because the posted message carries only the pointer. A local string would be
  // gone when the message is handled, and startPath must not change before then.
  startPath = LEVEL_FOLDER + file;
  CQvApp::GetApp().PostAppMessage(CQvApp::APP_START_SINGLE_PLAYER_GAME, reinterpret_cast<uintptr_t>(startPath.c_str()),
                                  0);
  // The first pop takes this screen off the menu stack, the second the one under it.
  front_end_pop_menu(*Get_Front_End());
  front_end_pop_menu(*Get_Front_End());
  return 0;
}
