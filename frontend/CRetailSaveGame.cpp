/*
 * Lets the player name a saved game, by typing or by picking an earlier save, and queues the save
 * with the client. The name box starts with a name derived from the current level, and selecting a
 * row replaces it. Save checks the name, turns it into a path, asks before overwriting, and only
 * then hands the path to the client. Save and Cancel both finish through Close, which ends the
 * modal run, while a refused name or a declined overwrite leaves the dialog open.
 */
#include "frontend/CRetailSaveGame.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwListBox.h"
#include "clientserver/Client.h"
#include "core/Character_Kinds.h"
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailCampaignContents.h"
#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/Widget_Edges.h"
#include "frontend/Fill_Save_Game_List.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_window.h"
#include "frontend/Yes_No_Question.h"
#include "players/Client_Level.h"

#include <string_view>

namespace {

constexpr const char *SAVE_SAVED_GAME_PATTERN = "Save_Games\\*.sav";
constexpr std::wstring_view SAVE_SAVED_GAME_FOLDER = L"Save_Games\\";
constexpr std::wstring_view SAVE_EXTENSION = L".sav";
// What the name box refuses, besides a point first.
constexpr std::wstring_view NOT_IN_NAMES = L"\"*/:<>?\\|";

// The command stays owned by the dialog, so it has to live as long as the button that points to
// it.
CPwButton *Save_Make_Button(CPwWindow &window, const char *name, const wchar_t *key, CPwCommand *command) {
  CPwButton *const button = new CPwButton;
  button->SetName(name);
  button->SetText(Language_Strings().Lookup(key));
  window.AddChild(button);
  button->SetFont(Retail_fonts::morpheus_20, false);
  button->SetSkin(Retail_window::Get_Game_Skin(), false);
  button->AddCommand(PW_EVENT_CLICK, command);
  button->Show(true);
  return button;
}

// Only the last point counts: "v1.2.sav" becomes "v1.2", a name without a point stays whole, and
// ".sav" becomes empty.
std::wstring Cut_At_Last_Point(std::wstring name) {
  if (const size_t point = name.rfind(L'.'); point != std::wstring::npos) {
    name.resize(point);
  }
  return name;
}

// Tests by opening the file and releasing it at once. Without a file manager the answer is false,
// so Save then goes on without the overwrite question.
bool Exists(const std::wstring &path) {
  Game_file_manager *const files = Game_file_manager::Get();
  File *const file = files != nullptr ? files->Open(path, false, true, false, false, false) : nullptr;
  if (file == nullptr) {
    return false;
  }
  file->Release();
  return true;
}

}  // namespace

// The name box is made here, ahead of the other controls, and joins the window in OnCreate. The
// three commands are owned by the dialog and lent to the controls as plain pointers.
CRetailSaveGame::CRetailSaveGame()
    : nameBox(new CPwEditBox),
      selectCommand(std::make_unique<TPwCommand<CRetailSaveGame>>(this, &CRetailSaveGame::On_Select, this)),
      saveCommand(std::make_unique<TPwCommand<CRetailSaveGame>>(this, &CRetailSaveGame::Save, this)),
      cancelCommand(std::make_unique<TPwCommand<CRetailSaveGame>>(this, &CRetailSaveGame::Cancel, this)) {
  SetName("Save game dialog");
}

CRetailSaveGame::~CRetailSaveGame() = default;

void CRetailSaveGame::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  SetTitleBar(false);
  SetSkin(Retail_window::Get_Game_Skin(), true);
  list = new CPwListBox;
  list->SetName("previously saved games");
  AddChild(list);
  Place_Edges(*list, 20, EDGE_FROM_NEAR, 20, EDGE_FROM_NEAR, 20, EDGE_FROM_FAR, 100, EDGE_FROM_FAR);
  list->SetFont(proportional_15, true);
  list->SetSkin(Retail_window::Get_Game_Skin(), true);
  list->AddColumn(L"", 1.0f);
  // Saves are named as the Load lists name them.
  list->SetShowExtensions(false);
  list->AddCommand(PW_EVENT_SELECTION_CHANGED, selectCommand.get());
  list->Show(true);
  Fill_Save_Game_List(*list, SAVE_SAVED_GAME_PATTERN);

  nameBox->SetName("Filename editbox");
  AddChild(nameBox);
  Place_Edges(*nameBox, 20, EDGE_FROM_NEAR, 85, EDGE_FROM_FAR, 20, EDGE_FROM_FAR, 60, EDGE_FROM_FAR);
  nameBox->SetFont(proportional_20, false);
  nameBox->SetSkin(Retail_window::Get_Game_Skin(), false);
  nameBox->SetMaxLength(NAME_LIMIT);
  nameBox->SetFilterMode(CPwEditBox::FILTER_FILE_NAME);
  const Client_Level *const level = Client_Level::Current();
  // Without a current level the empty file name gives an empty proposal, and the player has to
  // type one.
  nameBox->SetText(Proposed_Name(level != nullptr ? level->Level_File_Name() : std::wstring()));
  nameBox->Show(true);

  saveButton = Save_Make_Button(*this, "Save button", L"SAVE_GAME_SAVE", saveCommand.get());
  // Measured from the right edge, Save spans 275 to 155 and Cancel 140 to 20: both are 120 pixels
  // wide with 15 between them. They stand 45 to 20 above the bottom, 15 below the name box.
  Place_Edges(*saveButton, 275, EDGE_FROM_FAR, 45, EDGE_FROM_FAR, 155, EDGE_FROM_FAR, 20, EDGE_FROM_FAR);
  cancelButton = Save_Make_Button(*this, "Cancel button", L"MAIN_MENU_CANCEL_BUTTON", cancelCommand.get());
  Place_Edges(*cancelButton, 140, EDGE_FROM_FAR, 45, EDGE_FROM_FAR, 20, EDGE_FROM_FAR, 20, EDGE_FROM_FAR);
}

void CRetailSaveGame::OnDestroy() {
  Destroy_Widget(nameBox);
  Destroy_Widget(saveButton);
  Destroy_Widget(cancelButton);
  Destroy_Widget(list);
  CPwWindow::OnDestroy();
}

void CRetailSaveGame::OnShow() {
  CPwWindow::OnShow();
  if (nameBox != nullptr) {
    CPwApplication::Instance().SetFocus(nameBox);
  }
}

void CRetailSaveGame::OnHide() { CPwWindow::OnHide(); }

int32_t CRetailSaveGame::Close(CPwWidget *const sender) {
  CPwWindow::Close(sender);
  // Ends the modal run after the window itself has closed; without it the caller would go on
  // waiting for the dialog.
  CPwApplication::Instance().EndModal();
  return 1;
}

int32_t CRetailSaveGame::On_Select(CPwWidget *) {
  const int32_t row = list != nullptr ? list->GetSelection() : -1;
  const std::wstring *const text = row >= 0 ? list->GetItemText(row, 0) : nullptr;
  if (text == nullptr || text->empty()) {
    return 1;
  }
  // The box shows the name without its ending, which Path_For puts back: "Duel.sav" is shown as
  // "Duel" and saved as "Duel.sav" again.
  std::wstring name = Cut_At_Last_Point(*text);
  if (name.size() > NAME_LIMIT) {
    name.resize(NAME_LIMIT);
  }
  nameBox->SetText(name);
  return 1;
}

int32_t CRetailSaveGame::Save(CPwWidget *) {
  const std::wstring typed = nameBox->GetText();
  // A name that would leave the saved games' folder is not saved: the name
  // box keeps such characters out, but a proposed or listed name may hold
  // them. Either way the player hears why nothing was saved.
  if (typed.empty() || !Is_Acceptable_Name(typed)) {
    Yes_No_Question::Tell(Language_Strings().Lookup(typed.empty() ? L"SAVE_GAME_NO_NAME" : L"SAVE_GAME_NAME_REFUSED"));
    // The player types the name again where the box took the keys away.
    CPwApplication::Instance().SetFocus(nameBox);
    return 1;
  }
  const std::wstring path = Path_For(typed);
  // The question comes only when the file exists. Declining returns before savePath, the client or
  // the settings are touched, so the player can change the name.
  if (Exists(path) && !Yes_No_Question::Ask(Language_Strings().Lookup(L"OVERWRITE_SAVE_GAME"))) {
    return 1;
  }
  savePath = path;
  if (Client *const client = Client::Instance()) {
    // The save is only queued here; the client carries it out later, after this call has returned.
    client->Queue_Save_As(savePath);
  }
  CQvRegistryObj::Get().WriteString("", "LastMapName", typed);
  Close(this);
  return 1;
}

int32_t CRetailSaveGame::Cancel(CPwWidget *) {
  Close(this);
  return 1;
}

// Adds the ending unless the last point already begins exactly ".sav". "Duel" and "Duel.sav" both
// give "Save_Games\Duel.sav", "v1.2" gives "Save_Games\v1.2.sav", and "Duel.SAV" gets a second
// ending because letter case counts.
std::wstring CRetailSaveGame::Path_For(const std::wstring &typed) {
  std::wstring path = std::wstring(SAVE_SAVED_GAME_FOLDER) + typed;
  const size_t point = typed.rfind(L'.');
  if (point == std::wstring::npos || std::wstring_view(typed).substr(point) != SAVE_EXTENSION) {
    path += SAVE_EXTENSION;
  }
  return path;
}

bool CRetailSaveGame::Is_Acceptable_Name(const std::wstring &typed) {
  // Two points together are refused anywhere in the name, and one point at the front; a single
  // point further in, as in "v1.2", passes this test.
  if (typed.empty() || typed.front() == L'.' || typed.find(L"..") != std::wstring::npos) {
    return false;
  }
  for (const wchar_t c : typed) {
    if (!Is_Name_Character(static_cast<char32_t>(c)) || NOT_IN_NAMES.find(c) != std::wstring_view::npos) {
      return false;
    }
  }
  return true;
}

// Turns the level's file name into a suggestion. The folder is dropped by its length of 11
// characters, without comparing it: "Save_Games\Duel.sav" leaves "Duel.sav" and in the end "Duel".
// Anything shorter than the folder gives an empty name.
std::wstring CRetailSaveGame::Proposed_Name(const std::wstring &gameFile) {
  if (gameFile.size() < SAVE_SAVED_GAME_FOLDER.size()) {
    return std::wstring();
  }
  std::wstring name = gameFile.substr(SAVE_SAVED_GAME_FOLDER.size());
  // A level from the campaign's list is proposed under its translated title. The comparison comes
  // before the cut below, so it sees the file name with its ending.
  for (const CRetailCampaignContents::Known_Level &level : CRetailCampaignContents::KNOWN_LEVELS) {
    if (name == level.file) {
      name = Language_Strings().LookupNarrow(level.key);
      break;
    }
  }
  name = Cut_At_Last_Point(std::move(name));
  // Shortened after the translation, since a title may be longer than the box accepts.
  if (name.size() > NAME_LIMIT) {
    name.resize(NAME_LIMIT);
  }
  return name;
}
