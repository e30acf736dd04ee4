/*
 * Lists the saved games and hands the chosen one to the application. OnShow fills the list afresh
 * at each showing, and OK posts a message with the path instead of loading the game itself. The
 * selected name is written to the settings on OK, on Cancel and when a visible menu is destroyed,
 * so it outlasts the menu.
 */
#include "frontend/Retail_load_menu.h"

#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Fill_Save_Game_List.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"

#include "PelmWindows/CPwApplication.h"
#include "core/Game_file_manager.h"

namespace {

constexpr const char *LAST_MAP_VALUE = "LastMapName";
constexpr const char *LOAD_SAVED_GAME_PATTERN = "Save_Games\\*.sav";
constexpr const wchar_t *LOAD_SAVED_GAME_FOLDER = L"Save_Games\\";

// Edges in pixels from the window's centre.
constexpr int32_t LOAD_LIST_LEFT = -250;
// Around the centre these edges make a list 500 pixels wide and 310 high.
constexpr int32_t LOAD_LIST_TOP = -165;
constexpr int32_t LOAD_LIST_RIGHT = 250;
constexpr int32_t LOAD_LIST_BOTTOM = 145;

}  // namespace

Retail_load_menu::Retail_load_menu(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("LOAD_MENU_TITLE")) {}

const std::wstring *Retail_load_menu::GetTooltipText() const {
  // There is no list before OnCreate, hence the null.
  return savedGameList != nullptr ? savedGameList->GetTooltipText() : nullptr;
}

void Retail_load_menu::OnCreate() {
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  savedGameList = new Retail_list_box;
  savedGameList->SetLeft(LOAD_LIST_LEFT, EDGE_FROM_CENTRE);
  savedGameList->SetTop(LOAD_LIST_TOP, EDGE_FROM_CENTRE);
  savedGameList->SetRight(LOAD_LIST_RIGHT, EDGE_FROM_CENTRE);
  savedGameList->SetBottom(LOAD_LIST_BOTTOM, EDGE_FROM_CENTRE);
  savedGameList->SetFont(proportional_15, true);
  savedGameList->ShowHeaders(true);
  savedGameList->AddColumn(L"", 1.0f);
  savedGameList->SetShowExtensions(false);
  savedGameList->SetEmptyText(Language_Strings().Lookup(L"LOAD_MENU_NO_SAVED_GAMES"));
  savedGameList->SetRowTooltips(true);
  AddChild(savedGameList);
  savedGameList->Show(true);
  savedGameList->SetSkin(Get_Game_Skin(), true);
}

void Retail_load_menu::OnDestroy() {
  // A menu left hidden under a game holds the selection from before that
  // game's saves; writing it would forget the save just made.
  if (IsVisible()) {
    // Has to come before the list is destroyed, since the selection is read from it.
    Remember_Selection();
  }
  Destroy_Widget(savedGameList);
  Retail_menu_window::OnDestroy();
}

void Retail_load_menu::OnShow() {
  if (savedGameList != nullptr) {
    // Cleared even when there is no file manager, so rows of an earlier showing do not linger.
    savedGameList->DeleteAllRows();
    if (Game_file_manager *const files = Game_file_manager::Get()) {
      Fill_Save_Game_List(*savedGameList, LOAD_SAVED_GAME_PATTERN, Get_Front_End()->Get_Settings(), *files);
    }
    CPwApplication::Instance().SetFocus(savedGameList);
  }
  Retail_menu_window::OnShow();
}

void Retail_load_menu::Cancel() { Remember_Selection(); }

void Retail_load_menu::Remember_Selection() {
  // A missing list counts as no selection, -1. In that case, or when the row has no text, nothing
  // is written and the name stored earlier stays.
  const int32_t row = savedGameList != nullptr ? savedGameList->GetSelection() : -1;
  if (const std::wstring *const text = row >= 0 ? savedGameList->GetItemText(row, 0) : nullptr) {
    Get_Front_End()->Get_Settings().WriteString("", LAST_MAP_VALUE, *text);
  }
}

int32_t Retail_load_menu::OK() {
  const int32_t row = savedGameList != nullptr ? savedGameList->GetSelection() : -1;
  const std::wstring *const text = row >= 0 ? savedGameList->GetItemText(row, 0) : nullptr;
  // With nothing chosen no message is posted and the menu stays as it is.
  if (text == nullptr) {
    return 0;
  }
  // Written before the outcome of the load is known, so a game that fails to load is remembered
  // too.
  Get_Front_End()->Get_Settings().WriteString("", LAST_MAP_VALUE, *text);
  // Kept in a member because the message carries only a pointer to its characters, which a local
  // string would take with it on return. Changing loadPath before the message is handled would
  // invalidate that pointer. A row with the text X gives Save_Games\X.
  loadPath = LOAD_SAVED_GAME_FOLDER + *text;
  // The list stays until the game has started: a save that does not load
  // brings the player back here.
  CQvApp::GetApp().PostAppMessage(CQvApp::APP_START_SINGLE_PLAYER_GAME, reinterpret_cast<uintptr_t>(loadPath.c_str()),
                                  reinterpret_cast<uintptr_t>(static_cast<CPwWindow *>(this)));
  return 0;
}
