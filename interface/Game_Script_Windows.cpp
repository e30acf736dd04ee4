/*
 * Opens, tracks and closes the text windows of the game's scripts, one for each blueprint at a
 * time, and hands objectives messages, saves and loads to the objectives window. Open puts a
 * window into textWindows, and the window's destroy callback takes it out through Forget, so the
 * list follows the windows that still exist. The flags interfaceHidden and steppedAside together
 * decide whether a window shows.
 */
#include "interface/Game_Script_Windows.h"

#include "core/CStringTable.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "interface/CGameTextWindow.h"
#include "interface/Mission_Objectives_Window.h"

#include <algorithm>

Game_Script_Windows::Game_Script_Windows(CPwWidget &parent, Mission_Objectives_Window *const objectives)
    : parent(parent), objectives(objectives) {}

// The windows still open go with the game screen: the toolkit's parents do
// not own their children.
Game_Script_Windows::~Game_Script_Windows() {
  const std::vector<CGameTextWindow *> open = std::move(textWindows);
  textWindows.clear();
  for (CGameTextWindow *const window : open) {
    // The callback is removed first, so that Destroy does not call Forget on an object that is
    // itself being destroyed.
    window->Set_On_Destroy(nullptr);
    window->Destroy();
  }
}

CGameTextWindow *Game_Script_Windows::Make_Window(const CGameTextWindowBlueprint &blueprint) {
  return new CGameTextWindow(blueprint);
}

CGameTextWindow *Game_Script_Windows::Find(const CGameTextWindowBlueprint &blueprint) const {
  for (CGameTextWindow *const window : textWindows) {
    // Compared by address, so two blueprints with equal contents still count as different windows.
    if (&window->Blueprint() == &blueprint) {
      return window;
    }
  }
  return nullptr;
}

CGameTextWindow *Game_Script_Windows::Open(const CGameTextWindowBlueprint &blueprint) {
  // A window already open is returned as it stands, without adding its buttons and pages a second
  // time.
  if (CGameTextWindow *const open = Find(blueprint)) {
    return open;
  }
  CGameTextWindow *const window = Make_Window(blueprint);
  for (size_t i = 0; i < blueprint.Button_Count(); ++i) {
    window->Add_Button(*blueprint.Get_Button(static_cast<int32_t>(i)));
  }
  for (size_t i = 0; i < blueprint.Page_Count(); ++i) {
    const CGameTextWindowBlueprint::Page &page = blueprint.Get_Page(i);
    window->Add_Page(page.textBody, Global_String_Table().LookupString(page.textBody), page.activationSound);
  }
  window->Set_On_Destroy([this](CGameTextWindow &gone) { Forget(gone); });
  parent.AddChild(window);
  // One opened while the others stand aside (an in-game window over the
  // game) waits with them, rather than showing through that window.
  window->Show(!interfaceHidden && !steppedAside);
  textWindows.push_back(window);
  return window;
}

void Game_Script_Windows::Forget(CGameTextWindow &window) { std::erase(textWindows, &window); }

void Game_Script_Windows::Window_Button_Switched(const Window_Button button, const bool enabled, const bool changed,
                                                 const std::string &tooltipKey) {
  if (onWindowButton) {
    onWindowButton(button, enabled, changed, tooltipKey);
  }
}

void Game_Script_Windows::Open_Game_Text_Window(const int32_t blueprintId) {
  if (const CGameTextWindowBlueprint *const blueprint = CGameTextWindowBlueprint::Registry.Find_By_Id(blueprintId)) {
    Open(*blueprint);
  }
}

// An id with no blueprint dismisses all the open windows, while a known blueprint whose window is
// not open does nothing.
void Game_Script_Windows::Close_Game_Text_Window(const int32_t blueprintId) {
  const CGameTextWindowBlueprint *const blueprint = CGameTextWindowBlueprint::Registry.Find_By_Id(blueprintId);
  CGameTextWindow *const window = blueprint != nullptr ? Find(*blueprint) : nullptr;
  if (window != nullptr) {
    window->Dismiss();
    return;
  }
  if (blueprint != nullptr) {
    return;
  }
  // Each dismissal takes its window out of the list.
  const std::vector<CGameTextWindow *> open = textWindows;
  for (CGameTextWindow *const each : open) {
    each->Dismiss();
  }
}

bool Game_Script_Windows::Dismiss_Game_Text() {
  if (textWindows.empty()) {
    return false;
  }
  // The window opened last goes first, one for each call.
  textWindows.back()->Dismiss();
  return true;
}

std::vector<Client_Script_Windows::Open_Text_Window> Game_Script_Windows::Open_Text_Windows() const {
  std::vector<Open_Text_Window> open;
  for (const CGameTextWindow *const window : textWindows) {
    const std::vector<CGameTextWindow::Page> &pages = window->Pages();
    // A window without pages reports an empty key, since Current_Page would have nothing to index.
    open.push_back({window->Blueprint().Get_Name(),
                    pages.empty() ? std::string() : pages[window->Current_Page()].textKey});
  }
  return open;
}

void Game_Script_Windows::Show_Text_Windows(const bool shown) {
  // Remembered as well as applied, so that a window opened later follows the same state.
  steppedAside = !shown;
  for (CGameTextWindow *const window : textWindows) {
    window->Show(shown && !interfaceHidden);
  }
}

bool Game_Script_Windows::Restore_Game_Text_Window(const std::string &name, const std::string &pageKey) {
  const CGameTextWindowBlueprint *const blueprint = CGameTextWindowBlueprint::Registry.Find_By_Name(name);
  if (blueprint == nullptr) {
    return false;
  }
  // Open gives back the existing window or a new one, so a restore also turns the page of a window
  // that is already open.
  Open(*blueprint)->Restore_Page(pageKey);
  return true;
}

bool Game_Script_Windows::Objectives_Message(const uint8_t type, Network_Packet &packet) {
  if (objectives == nullptr) {
    return false;
  }
  const bool read = objectives->Handle_Message(type, packet);
  // The callback waits for a successful read, so it does not announce a mission the objectives
  // window failed to take.
  if (read && type == Mission_Objectives_Window::MESSAGE_SET_ACTIVE && onObjectivesSet) {
    onObjectivesSet();
  }
  return read;
}

bool Game_Script_Windows::Has_Objectives() const {
  return objectives != nullptr && objectives->Active_Blueprint() != nullptr;
}

void Game_Script_Windows::Save_Objectives(Text_File_Writer &writer) const {
  if (objectives != nullptr) {
    objectives->Save(writer);
  }
}

// The mission a save shows is the player's again, as when its message first
// came: the objectives button opens it. A save whose mission the game set
// lacks leaves the button as it was.
bool Game_Script_Windows::Load_Objectives(Text_File_Parser &parser) {
  if (objectives == nullptr) {
    return false;
  }
  const bool read = objectives->Load(parser);
  // Hangs on the active blueprint and not on the read result, so a load that returns false still
  // calls back if a mission is active.
  if (objectives->Active_Blueprint() != nullptr && onObjectivesSet) {
    onObjectivesSet();
  }
  return read;
}
