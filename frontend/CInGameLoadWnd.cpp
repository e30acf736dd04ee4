/*
 * Runs a modal list of saved games and hands the chosen file to the application. Run_And_Load
 * creates the window and waits in RunModal until Load or Cancel ends the loop, then reads the
 * outcome from the window and destroys it. The flag cancelled starts as true and only Load clears
 * it, so a loop that ends in some other way counts as a cancel. OnShow fills the list, which
 * OnCreate must have made by then.
 */
#include "frontend/CInGameLoadWnd.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Fill_Save_Game_List.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_window.h"
#include "frontend/Yes_No_Question.h"
#include "interface/CInGamePanelWnd.h"
#include "interface/Game.h"
#include "interface/Game_App.h"

namespace {

constexpr const char *IN_GAME_LOAD_SAVED_GAME_PATTERN = "Save_Games\\*.sav";
constexpr const wchar_t *IN_GAME_LOAD_SAVED_GAME_FOLDER = L"Save_Games\\";
constexpr int32_t IN_GAME_LOAD_SCROLL_BAR_WIDTH = 25;

// The numbers are pixel offsets from the parent's centre, negative to the left and upwards: -310,
// -230, 310, 230 gives a window 620 wide and 460 high.
void Place_About_Centre(CPwWidget &widget, const int32_t left, const int32_t top, const int32_t right,
                        const int32_t bottom) {
  widget.SetLeft(left, CPwWidget::EDGE_FROM_CENTRE);
  widget.SetTop(top, CPwWidget::EDGE_FROM_CENTRE);
  widget.SetRight(right, CPwWidget::EDGE_FROM_CENTRE);
  widget.SetBottom(bottom, CPwWidget::EDGE_FROM_CENTRE);
}

CPwButton *In_Game_Load_Make_Button(CPwWindow &window, const char *name, const wchar_t *key, CPwCommand *command) {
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

}  // namespace

CInGameLoadWnd::CInGameLoadWnd(const bool ask)
    : loadCommand(std::make_unique<TPwCommand<CInGameLoadWnd>>(this, &CInGameLoadWnd::Load, this)),
      cancelCommand(std::make_unique<TPwCommand<CInGameLoadWnd>>(this, &CInGameLoadWnd::Cancel, this)),
      askBeforeLoading(ask) {
  SetName("In game load window");
}

CInGameLoadWnd::~CInGameLoadWnd() = default;

void CInGameLoadWnd::OnCreate() {
  // Creating twice would add a second list and second buttons and lose the pointers to the first.
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  SetTitleBar(false);
  ShowCloseButton(false);
  SetSkin(Retail_window::Get_Game_Skin(), true);
  // The window takes its own size, whatever its creator gave it.
  Place_About_Centre(*this, -310, -230, 310, 230);
  list = new CPwListBox;
  list->SetName("list box");
  AddChild(list);
  list->SetLeft(20, EDGE_FROM_NEAR);
  list->SetTop(20, EDGE_FROM_NEAR);
  list->SetRight(20, EDGE_FROM_FAR);
  // In a window 460 high the list ends 380 pixels from the top. The buttons start at 230 + 185 =
  // 415, which leaves 35 pixels between them.
  list->SetBottom(80, EDGE_FROM_FAR);
  list->SetFont(proportional_15, true);
  list->SetSkin(Retail_window::Get_Game_Skin(), true);
  list->AddColumn(L"", 1.0f);
  // Saves are named as the front end's Load list names them.
  list->SetShowExtensions(false);
  list->SetEmptyText(Language_Strings().Lookup(L"LOAD_MENU_NO_SAVED_GAMES"));
  list->SetScrollBarWidth(IN_GAME_LOAD_SCROLL_BAR_WIDTH);
  list->Show(true);
  loadButton = In_Game_Load_Make_Button(*this, "load button", L"SINGLE_PLAYER_MENU_LOAD_BUTTON", loadCommand.get());
  Place_About_Centre(*loadButton, -155, 185, -5, 220);
  cancelButton = In_Game_Load_Make_Button(*this, "cancel button", L"DIALOG_CANCEL_BUTTON", cancelCommand.get());
  // The two buttons mirror each other about the centre: each is 150 pixels wide, with 10 pixels
  // between them.
  Place_About_Centre(*cancelButton, 5, 185, 155, 220);
}

void CInGameLoadWnd::OnShow() {
  CPwWindow::OnShow();
  if (list == nullptr) {
    return;
  }
  // The rows are read again at each showing; without this, a second showing would list the saves
  // twice.
  list->DeleteAllRows();
  Fill_Save_Game_List(*list, IN_GAME_LOAD_SAVED_GAME_PATTERN);
  // The command panel is covered only while a game exists. OnDestroy takes the cover off under the
  // same test, so the two calls must stay paired.
  if (Game::Instance() != nullptr) {
    CInGamePanelWnd::Cover_Command_Panel();
  }
  CPwApplication::Instance().SetFocus(list);
}

void CInGameLoadWnd::OnDestroy() {
  Destroy_Widget(list);
  Destroy_Widget(loadButton);
  Destroy_Widget(cancelButton);
  if (Game::Instance() != nullptr) {
    CInGamePanelWnd::Uncover_Command_Panel();
  }
  CPwWindow::OnDestroy();
}

std::wstring CInGameLoadWnd::Get_Selected_Name() const {
  // A missing list is treated like a missing selection: row becomes -1, and the list is then not
  // touched on the next line.
  const int32_t row = list != nullptr ? list->GetSelection() : -1;
  const std::wstring *const text = row >= 0 ? list->GetItemText(row, 0) : nullptr;
  return text != nullptr ? *text : std::wstring();
}

// With no row selected there is nothing to load: the window stays open.
int32_t CInGameLoadWnd::Load(CPwWidget *) {
  if (Get_Selected_Name().empty()) {
    return 1;
  }
  // A refusal leaves the window open with its selection, so the player can choose another save or
  // cancel.
  if (askBeforeLoading && !Yes_No_Question::Ask(Language_Strings().Lookup(L"LOAD_GAME_ARE_YOU_SURE"))) {
    return 1;
  }
  // The flag must be cleared before the loop ends, because Run_And_Load reads it once RunModal
  // returns.
  cancelled = false;
  CPwApplication::Instance().EndModal();
  return 1;
}

int32_t CInGameLoadWnd::Cancel(CPwWidget *) {
  cancelled = true;
  CPwApplication::Instance().EndModal();
  return 1;
}

bool CInGameLoadWnd::Run_And_Load(const bool ask) {
  CInGameLoadWnd *window = new CInGameLoadWnd(ask);
  CPwApplication &app = CPwApplication::Instance();
  app.AddChild(window);
  window->Show(true);
  app.RunModal(window, true);
  // Both results are copied out before Destroy_Widget, since the window cannot be asked
  // afterwards. After a cancel the path is built but not used.
  const bool chosen = !window->Was_Cancelled();
  const std::wstring path = IN_GAME_LOAD_SAVED_GAME_FOLDER + window->Get_Selected_Name();
  Destroy_Widget(window);
  if (!chosen) {
    return false;
  }
  // The application copies the path when it takes the message.
  if (Game_App *const host = Game_App::Instance()) {
    host->PostAppMessage(Game_App::APP_START_SINGLE_PLAYER_GAME, reinterpret_cast<uintptr_t>(path.c_str()), 0);
  }
  return true;
}
