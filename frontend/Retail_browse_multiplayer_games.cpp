/*
 * Shows the games a DirectPlay client reports and joins the one picked, handing over to the client
 * lobby. Showing the browser makes or reuses the program's one client, registers itself as
 * listener and starts a search; answers come back through the host callbacks, which fill the list
 * and the parallel row keys. Joining turns the selected row into a key and connects with it. A
 * join from the command line takes the same path without the player: the window hides, the first
 * answer triggers the join, and a per-frame step ends the search after a time limit.
 */
#include "frontend/Retail_browse_multiplayer_games.h"

#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailLookingForServerWnd.h"
#include "frontend/CRetailMultiplayerClientLobby.h"
#include "frontend/Command_Line.h"
#include "frontend/Language_Strings.h"
#include "frontend/Network_Connect_Wait.h"
#include "frontend/Program_DirectPlay_Settings.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"
#include "core/Printable_Text.h"

#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/DirectPlay_Host_Record.h"
#include "clientserver/DirectPlay_Objects.h"
#include "core/Text_Encoding.h"
#include "players/CUserProfileManager.h"
#include "players/User_Profile.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/Ime_Composition.h"
#include "PelmWindows/PwMessageBox.h"
#include "PelmWindows/Widget_Edges.h"

#include "platform/Tick_Count.h"

#include <algorithm>
#include <cstdio>

using platform::Net_Result;

namespace {

// The name is read under this key and value when the window is created and written back on each
// hide.
constexpr const char *NETWORK_KEY = "Network";
constexpr const char *BROWSE_PLAYER_NAME_VALUE = "PlayerName";

std::wstring Browse_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

void Browse_Show_Box(const char *titleKey, const char *textKey) {
  PwMessageBox(Browse_Text(titleKey), Browse_Text(textKey), PW_MESSAGE_BOX_OK, false);
}

// The browser made last, for the frame step; there is one at a time.
Retail_browse_multiplayer_games *shownBrowser = nullptr;

}  // namespace

// Both commands are members whose addresses are given to the list and the button, so those widgets
// must be gone before the browser is.
Retail_browse_multiplayer_games::Retail_browse_multiplayer_games(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Browse_Text("MULTIPLAYER_GAME_BROWSE_MENU_TITLE")),
      refreshCommand(this, &Retail_browse_multiplayer_games::Refresh, this),
      selectionCommand(this, &Retail_browse_multiplayer_games::Selection_Changed, this) {}

void Retail_browse_multiplayer_games::OnCreate() {
  // A second call would otherwise make another set of widgets and lose the pointers to the first.
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  constexpr int32_t NEAR = EDGE_FROM_NEAR;
  constexpr int32_t FAR = EDGE_FROM_FAR;

  sessionsList = new Retail_list_box;
  sessionsList->SetFont(proportional_15, true);
  sessionsList->ShowHeaders(true);
  sessionsList->AddColumn(Browse_Text("NETWORK_SESSIONS"), 0.6f);
  sessionsList->AddColumn(Browse_Text("NETWORK_PLAYERS"), 0.2f);
  sessionsList->AddColumn(Browse_Text("NETWORK_LATENCY"), 0.2f);
  sessionsList->AddCommand(PW_EVENT_SELECTION_CHANGED, &selectionCommand);
  AddChild(sessionsList);
  sessionsList->Show(true);
  // Distances and edges come in pairs for left, top, right and bottom. Here the bottom edge stops
  // 112 from the window's far side, and the search label starts at 110, just below it.
  Place_Edges(*sessionsList, 15, NEAR, 60, NEAR, 15, FAR, 112, FAR);

  searchLabel = new CPwLabel;
  searchLabel->SetName("Search failure label");
  searchLabel->SetFont(proportional_15, false);
  AddChild(searchLabel);
  searchLabel->Show(true);
  Place_Edges(*searchLabel, 15, NEAR, 110, FAR, 15, FAR, 88, FAR);

  nameLabel = new CPwLabel;
  nameLabel->text = Browse_Text("NETWORK_NAME");
  nameLabel->SetFont(morpheus_20, false);
  AddChild(nameLabel);
  nameLabel->Show(true);
  Place_Edges(*nameLabel, 15, NEAR, 80, FAR, 95, NEAR, 55, FAR);

  nameBox = new CPwEditBox;
  nameBox->SetMaxLength(PLAYER_NAME_CHARACTERS);
  nameBox->SetFont(proportional_20, false);
  AddChild(nameBox);
  nameBox->Show(true);
  Place_Edges(*nameBox, 85, NEAR, 80, FAR, 245, NEAR, 55, FAR);

  refreshButton = new CPwButton;
  refreshButton->SetName("Refresh Button");
  refreshButton->SetText(Browse_Text("NETWORK_REFRESH"));
  refreshButton->SetFont(morpheus_15, false);
  refreshButton->AddCommand(PW_EVENT_CLICK, &refreshCommand);
  AddChild(refreshButton);
  refreshButton->Show(true);
  Place_Edges(*refreshButton, 105, FAR, 80, FAR, 15, FAR, 55, FAR);

  SetSkin(Get_Game_Skin(), true);
  SetName("Join Game Wnd");

  Retail_front_end *const frontEnd = Get_Front_End();
  // The lobby is a child of the front end, so hiding the browser does not hide it. The browser
  // still keeps the pointer and destroys it in OnDestroy.
  clientLobby = new CRetailMultiplayerClientLobby(frontEnd);
  frontEnd->AddChild(clientLobby);

  const Command_Line_Options &options = Process_Command_Line();
  lookAtCommandLineAddress = options.join;
  shownBrowser = this;
  if (options.join) {
    // Over the front end rather than beside it: a click on the flag raises
    // the front end, which would bury a sibling and its only button.
    lookingForServer = new CRetailLookingForServerWnd(options.serverAddress);
    frontEnd->AddChild(lookingForServer);
    lookingForServer->Show(false);
  }

  std::wstring playerName;
  // A stored name may be longer than the box allows, so the limit is applied once the text is set.
  // If the name is empty, OnShow fills it from the profile.
  frontEnd->Get_Settings().ReadString(NETWORK_KEY, BROWSE_PLAYER_NAME_VALUE, playerName);
  nameBox->SetText(playerName);
  nameBox->ApplyMaxLength();
}

void Retail_browse_multiplayer_games::OnDestroy() {
  // The client belongs to the program and can outlive this window. The listeners are taken off
  // before the search is cancelled and the widgets go, so no callback reaches a browser or lobby
  // being destroyed.
  if (CDirectPlay8Client *const client = DirectPlay_Client()) {
    client->Set_Host_Enum_Listener(nullptr);
    client->Set_Lobby_Listener(nullptr);
    client->Cancel_Enumeration();
  }
  // Cleared only if it still points here: a browser created later has already put its own address
  // in it.
  if (shownBrowser == this) {
    shownBrowser = nullptr;
  }
  Destroy_Widget(clientLobby);
  Destroy_Widget(lookingForServer);
  Destroy_Widget(nameLabel);
  Destroy_Widget(searchLabel);
  Destroy_Widget(refreshButton);
  Destroy_Widget(sessionsList);
  Destroy_Widget(nameBox);
  Retail_menu_window::OnDestroy();
}

void Retail_browse_multiplayer_games::OnShow() {
  Retail_menu_window::OnShow();
  CUserProfileManager *const profiles = Get_Front_End()->Get_Profiles();
  const User_Profile *const profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
  // Without a current profile no client is made and no search starts.
  if (profile == nullptr || nameBox == nullptr) {
    return;
  }
  if (nameBox->GetText().empty()) {
    // Cuts by characters: a profile name of 20 keeps its first 15.
    nameBox->SetText(profile->Get_Name().substr(0, PLAYER_NAME_CHARACTERS));
  }
  // Passed through between a joined game's lobby and its load: the search
  // is over, and no give-up may start again.
  if (const CDirectPlay8Client *const joined = DirectPlay_Client(); joined != nullptr && joined->Is_Connected()) {
    lookingTimed = false;
    return;
  }
  if (lookingForServer != nullptr && lookAtCommandLineAddress) {
    lookingForServer->Show(true);
  }
  // Each showing that goes on to search starts with no remembered choice; only a refresh within
  // the same showing brings the old selection back.
  rememberedHost = Remembered_Host{};

  const Command_Line_Options &options = Process_Command_Line();
  // A client left from an earlier showing is reused. One that fails to create is deleted again,
  // which is why the pointer is fetched afresh below instead of using the local one.
  if (DirectPlay_Client() == nullptr) {
    CDirectPlay8Client *const made = new CDirectPlay8Client(Program_DirectPlay_Settings());
    Set_DirectPlay_Client(made);
    if (made->Create() != Net_Result::Ok) {
      Delete_DirectPlay_Client();
      Close_Menu();
    }
  }
  CDirectPlay8Client *const client = DirectPlay_Client();
  if (client == nullptr) {
    if (lookAtCommandLineAddress) {
      Hide_Behind_Looking_Window();
    }
    return;
  }
  // Listener and connect wait are in place before the search starts, so the first answer already
  // has somewhere to go.
  client->Set_Host_Enum_Listener(this);
  client->Set_Connect_Wait(&Program_Connect_Wait());
  // The command line search starts the clock that Step_Join reads, so it ends by an answer or by
  // running out of time. The local search has no clock and runs until it is cancelled or a game is
  // joined.
  if (lookAtCommandLineAddress) {
    client->Start_Enumeration(Wide_To_Utf8(options.serverAddress));
    Hide_Behind_Looking_Window();
    lookingSince = platform::GetTickCount();
    lookingTimed = true;
  } else if (client->Start_Enumeration(localSearchAddress) != Net_Result::Ok) {
    Close_Menu();
  }
}

// The order matters: OnHide takes the looking window down as well, so that window is shown after
// the browser is hidden.
void Retail_browse_multiplayer_games::Hide_Behind_Looking_Window() {
  Show(false);
  if (lookingForServer != nullptr) {
    lookingForServer->Show(true);
  }
}

void Retail_browse_multiplayer_games::OnHide() {
  Retail_menu_window::OnHide();
  if (lookingForServer != nullptr) {
    lookingForServer->Show(false);
  }
  if (nameBox != nullptr) {
    Get_Front_End()->Get_Settings().WriteString(NETWORK_KEY, BROWSE_PLAYER_NAME_VALUE, nameBox->GetText());
  }
}

// Runs for the player's button and also from OnHostFound for a command line join. Name, selection
// and client are checked in that order, and the first one missing shows its own box and stops the
// join.
int32_t Retail_browse_multiplayer_games::OK() {
  if (nameBox == nullptr || nameBox->GetText().empty()) {
    Browse_Show_Box("NETWORK_PLAYER_NO_NAME", "NETWORK_ENTER_PLAYER_NAME");
    return 0;
  }
  // Gives -1 both when nothing is selected and when the selected row has lost its game.
  const int32_t key = Key_Of_Row(sessionsList->GetSelection());
  if (key < 0) {
    Browse_Show_Box("NETWORK_ERROR", "NETWORK_YOU_MUST_SELECT_A_GAME_BEFORE_PRESSING_JOIN");
    return 0;
  }
  CDirectPlay8Client *const client = DirectPlay_Client();
  if (client == nullptr) {
    Browse_Show_Box("NETWORK_ERROR", "NETWORK_ERROR_CONNECTING_TO_SERVER");
    return 0;
  }
  // Both steps must come before Connect, since lobby callbacks arrive while it waits: a later
  // Reset would wipe out players already announced.
  client->Set_Lobby_Listener(clientLobby);
  clientLobby->Reset();
  // Connect waits, pumping, for the host's initial data; the players
  // already there reach the lobby meanwhile. A session that ends first
  // ends the wait, and the lobby hears of it as its callback.
  if (client->Connect(key, nameBox->GetText()) != Net_Result::Ok) {
    // A session that ended was told by the lobby's box: one box is enough.
    if (!client->Ended_Session_Told()) {
      Browse_Show_Box("NETWORK_ERROR", "NETWORK_ERROR_CONNECTING_TO_SERVER");
    }
    return 0;
  }
  // The session ended in the same pass that brought the initial data: the
  // lobby has been told, and there is no lobby to open.
  if (!client->Is_Connected() || !client->Is_Initialised()) {
    return 0;
  }
  // Whichever search found the game, none gives up on it now.
  lookingTimed = false;
  std::printf("net joined \"%s\"\n", Printable_Utf8(client->Session_Name()).c_str());
  std::fflush(stdout);
  Open_Menu(clientLobby);
  return 0;
}

// Stopping the clock keeps Step_Join from reporting a failed search after the player has left. The
// next OnShow makes a new client.
void Retail_browse_multiplayer_games::Cancel() {
  lookingTimed = false;
  Delete_DirectPlay_Client();
}

int32_t Retail_browse_multiplayer_games::Refresh(CPwWidget *) {
  Delete_All_Rows();
  // The empty list shows, and open connections are kept alive, before
  // the answers come in again.
  CPwApplication::Instance().RedrawNow();
  if (CDirectPlay8Client *const client = DirectPlay_Client()) {
    // The old search is ended before the new one starts. The remembered host is left alone, so
    // OnHostFound can select that game again when it answers.
    client->Cancel_Enumeration();
    client->Start_Enumeration(localSearchAddress);
  }
  return 1;
}

int32_t Retail_browse_multiplayer_games::Selection_Changed(CPwWidget *) {
  const int32_t key = sessionsList != nullptr ? Key_Of_Row(sessionsList->GetSelection()) : -1;
  const CDirectPlay8Client *const client = DirectPlay_Client();
  // A lost or emptied selection gives key -1 and leaves the remembered host as it was, which is
  // how the choice survives a refresh. Selections made by the browser itself are skipped through
  // the flag.
  if (key >= 0 && client != nullptr && !selectingByItself) {
    rememberedHost = Identity(key, client->Host_Guid(key));
  }
  return 1;
}

// A listed key yields the address, port and instance from the client's record, and the passed
// instance is not used. All three take part in the comparison, so a new game at the same address
// does not count as the remembered one.
Retail_browse_multiplayer_games::Remembered_Host Retail_browse_multiplayer_games::Identity(
    const int32_t key, const platform::Net_Guid &instance) const {
  const CDirectPlay8Client *const client = DirectPlay_Client();
  const DirectPlay_Host_Record *const record = client != nullptr ? client->Find_Host(key) : nullptr;
  if (record == nullptr) {
    return Remembered_Host{std::string(), 0, instance};
  }
  return Remembered_Host{record->answer.address, record->answer.port, record->answer.instance};
}

void Retail_browse_multiplayer_games::OnHostFound(const int32_t key, const std::wstring &sessionName,
                                                  const platform::Net_Guid &instance) {
  // A name another machine sent takes one row: a line break in it would
  // draw a row of its own.
  const std::wstring name = Ime_Composition::One_Line(sessionName);
  // Looks for the first row whose game was lost. With row keys 4, -1, 7 a new game with key 9 goes
  // into row 1, giving 4, 9, 7; a row is added only when none is free.
  int32_t row = Row_Of_Key(-1);
  if (row < 0) {
    row = sessionsList->AddRow(name, nullptr);
    // Keeps the keys as long as the list; the new entry stays -1 until the key is stored below.
    rowKeys.resize(static_cast<size_t>(sessionsList->GetRowCount()), -1);
  } else {
    sessionsList->SetItemText(row, 0, name);
  }
  if (row < 0) {
    return;
  }
  // Must be stored before any selection is made, because Selection_Changed and OK find the game
  // through this entry.
  rowKeys[static_cast<size_t>(row)] = key;
  // The first answer carries the players and the latency too: the row
  // shows them at once rather than from the next answer on.
  const CDirectPlay8Client *const found = DirectPlay_Client();
  if (const DirectPlay_Host_Record *const record = found != nullptr ? found->Find_Host(key) : nullptr) {
    Show_Host_Info(row, record->answer.latencyMilliseconds, record->answer.currentPlayers,
                   record->answer.maximumPlayers);
  }
  // An answer with a default instance is never taken for the remembered game, so it cannot match
  // the blank record that stands for no choice.
  const bool remembered = instance != platform::Net_Guid{} && Identity(key, instance) == rememberedHost;
  if (remembered) {
    sessionsList->SetSelection(row);
  } else if (sessionsList->GetSelection() < 0) {
    // The first host listed stands in until the one chosen before answers;
    // it does not replace that choice.
    selectingByItself = rememberedHost != Remembered_Host{};
    sessionsList->SetSelection(0);
    selectingByItself = false;
  }
  // Joined already: answers that were on their way must not join again.
  const CDirectPlay8Client *const client = DirectPlay_Client();
  if (lookAtCommandLineAddress && sessionsList->GetSelection() >= 0 && client != nullptr &&
      !client->Is_Connected()) {
    // Stopped before joining: Connect may wait past the time limit, and Step_Join must not give up
    // on a game that has answered.
    lookingTimed = false;
    OK();
  }
}

void Retail_browse_multiplayer_games::OnHostInfo(const int32_t key, const uint32_t latencyMilliseconds,
                                                 const uint32_t players, const uint32_t maximumPlayers) {
  // Figures for a key that has no row are dropped.
  const int32_t row = Row_Of_Key(key);
  if (row >= 0) {
    Show_Host_Info(row, latencyMilliseconds, players, maximumPlayers);
  }
}

void Retail_browse_multiplayer_games::Show_Host_Info(const int32_t row, const uint32_t latencyMilliseconds,
                                                     const uint32_t players, const uint32_t maximumPlayers) {
  // Column 0 holds the name. Three players of eight at 42 milliseconds show as "3/8" and "42".
  sessionsList->SetItemText(row, 1, std::to_wstring(players) + L"/" + std::to_wstring(maximumPlayers));
  sessionsList->SetItemText(row, 2, std::to_wstring(latencyMilliseconds));
}

void Retail_browse_multiplayer_games::OnHostsCleared() {
  Delete_All_Rows();
  if (searchLabel != nullptr) {
    // Emptying the label makes the next failure begin a new sentence instead of extending the old
    // one.
    searchLabel->text.clear();
  }
}

void Retail_browse_multiplayer_games::OnHostLost(const int32_t key) {
  // A negative key is turned away first, since -1 would match a free row.
  const int32_t row = sessionsList != nullptr && key >= 0 ? Row_Of_Key(key) : -1;
  if (row < 0) {
    return;
  }
  rowKeys[static_cast<size_t>(row)] = -1;
  for (int32_t column = 0; column < 3; ++column) {
    sessionsList->SetItemText(row, column, std::wstring());
  }
  // The list keeps a chosen game; one that was not chosen leaves nothing
  // to join behind.
  if (sessionsList->GetSelection() == row) {
    sessionsList->ClearSelection();
  }
}

bool Retail_browse_multiplayer_games::Is_Host_Chosen(const int32_t key) const {
  // Without the test for a negative key, -1 would equal the result for no selection or no row
  // under the pointer.
  return key >= 0 && sessionsList != nullptr &&
         (Key_Of_Row(sessionsList->GetSelection()) == key || Key_Of_Row(sessionsList->GetHoverRow()) == key);
}

void Retail_browse_multiplayer_games::Delete_All_Rows() {
  // The keys go first, so a selection change raised while the rows are deleted finds no game and
  // cannot alter the remembered host.
  rowKeys.clear();
  if (sessionsList != nullptr) {
    sessionsList->DeleteAllRows();
  }
}

void Retail_browse_multiplayer_games::OnEnumerationFailed(const std::string &address, const std::string &reason) {
  if (searchLabel == nullptr) {
    return;
  }
  const std::wstring said = Utf8_To_Wide(address) + L" (" + Utf8_To_Wide(reason) + L")";
  // Failures gather in one line: the first gives "No search could be sent to A (reason)", and the
  // next adds ", B (reason)".
  searchLabel->text =
      searchLabel->text.empty() ? L"No search could be sent to " + said : searchLabel->text + L", " + said;
}

void Retail_browse_multiplayer_games::Step_Command_Line_Join(const uint32_t now) {
  if (shownBrowser != nullptr) {
    shownBrowser->Step_Join(now);
  }
}

void Retail_browse_multiplayer_games::Step_Join(const uint32_t now) {
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFF000 to 0x00001000
  // is 8192 milliseconds, still under the limit of 20000.
  if (!lookingTimed || now - lookingSince < JOIN_WAIT_MS) {
    return;
  }
  // Both flags fall before the message box opens, so a later step returns at once and reports
  // nothing twice. With the address flag down, the next showing searches the local address
  // instead.
  lookingTimed = false;
  lookAtCommandLineAddress = false;
  if (CDirectPlay8Client *const client = DirectPlay_Client()) {
    client->Cancel_Enumeration();
  }
  if (lookingForServer != nullptr) {
    lookingForServer->Show(false);
  }
  const std::wstring &address = Process_Command_Line().serverAddress;
  std::fprintf(stderr, "quellvane: warning: no game answered at %s within %u seconds\n",
               Printable_Utf8(address).c_str(), JOIN_WAIT_MS / 1000);
  PwMessageBox(Browse_Text("NETWORK_ERROR"),
               L"No game answered at " + address + L" within " + std::to_wstring(JOIN_WAIT_MS / 1000) + L" seconds.",
               PW_MESSAGE_BOX_OK, true);
  Close_Menu();
}

// Returns the first match, or -1 if there is none. Asking for key -1 finds the first free row,
// which OnHostFound relies on.
int32_t Retail_browse_multiplayer_games::Row_Of_Key(const int32_t key) const {
  const auto found = std::find(rowKeys.begin(), rowKeys.end(), key);
  return found != rowKeys.end() ? static_cast<int32_t>(found - rowKeys.begin()) : -1;
}

int32_t Retail_browse_multiplayer_games::Key_Of_Row(const int32_t row) const {
  // The range check lets callers pass a selection or hover row of -1 straight in.
  return row >= 0 && static_cast<size_t>(row) < rowKeys.size() ? rowKeys[static_cast<size_t>(row)] : -1;
}
