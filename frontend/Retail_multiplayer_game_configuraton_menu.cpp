/*
 * Collects the choices for hosting a network game and starts the session from them. OnCreate
 * builds the controls and the server lobby, OnShow fills in the names from the settings, and
 * OnHide writes the choices back. OK checks the names, replaces any earlier server with a new one,
 * starts hosting and then pushes the lobby. The player count has three forms that must be kept
 * apart: a button's index from 0, its id, which counts the players besides the host, and the total
 * with the host.
 */
#include "frontend/Retail_multiplayer_game_configuraton_menu.h"

#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailMultiplayerServerLobby.h"
#include "frontend/Command_Line.h"
#include "frontend/Language_Strings.h"
#include "frontend/Program_DirectPlay_Settings.h"
#include "core/Printable_Text.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_front_end.h"

#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/PwMessageBox.h"
#include "PelmWindows/Widget_Edges.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/DirectPlay_Objects.h"
#include "players/CUserProfileManager.h"
#include "players/User_Profile.h"
#include "platform/Net_Result_Text.h"
#include "core/Text_Encoding.h"

#include <cstdio>
#include <string>

namespace {

constexpr int32_t GAME_SETUP_NEAR = CPwWidget::EDGE_FROM_NEAR;
constexpr int32_t GAME_SETUP_FAR = CPwWidget::EDGE_FROM_FAR;

constexpr const char *SESSION_NAME_VALUE = "SessionName";
constexpr const char *GAME_SETUP_PLAYER_NAME_VALUE = "PlayerName";
constexpr const char *DEDICATED_VALUE = "Dedicated";
constexpr const char *MAX_PLAYERS_VALUE = "MaxPlayers";

// The count buttons: 30 pixels wide, 1 apart, in one row.
constexpr int32_t COUNT_LEFT = 150;
constexpr int32_t COUNT_WIDTH = 30;
// The seven buttons start at 150, 181 and so on up to 336, so the row ends at 366.
constexpr int32_t COUNT_STEP = 31;
constexpr int32_t COUNT_TOP = 330;
constexpr int32_t COUNT_BOTTOM = 360;
// The count chosen when the kept one is none a button offers: four players.
constexpr int32_t FALLBACK_COUNT_ID = 3;

std::wstring Game_Setup_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

CPwLabel *Game_Setup_Make_Label(CPwWidget &parent, const char *name, const char *key) {
  auto *const label = new CPwLabel;
  label->SetName(name);
  parent.AddChild(label);
  label->SetFont(Retail_fonts::morpheus_20, true);
  label->text = Game_Setup_Text(key);
  label->Show(true);
  return label;
}

CPwEditBox *Make_Name_Box(CPwWidget &parent, const char *name) {
  auto *const box = new CPwEditBox;
  box->SetName(name);
  parent.AddChild(box);
  box->SetFont(Retail_fonts::proportional_20, true);
  box->SetMaxLength(Retail_multiplayer_game_configuraton_menu::NAME_LENGTH_MAX);
  box->Show(true);
  return box;
}

bool Hosting_From_Command_Line() { return Process_Command_Line().host; }

}  // namespace

// The caption counts the host as well: id 3 shows 4.
Retail_multiplayer_game_configuraton_menu::CCustomButton::CCustomButton(const int32_t id) : id(id) {
  SetText(std::to_wstring(id + 1));
}

// Only marks the press as begun here; the click is reported on release, in OnLButtonUp.
void Retail_multiplayer_game_configuraton_menu::CCustomButton::OnLButtonDown(int32_t, int32_t, uint32_t) {
  Set_Left_Down_Here(true);
}

// The click is reported last but one: the count command releases the other
// buttons, then this one stays pressed.
void Retail_multiplayer_game_configuraton_menu::CCustomButton::OnLButtonUp(int32_t, int32_t, uint32_t) {
  if (IsEnabled()) {
    Report_Click();
    SetPressed(true);
  }
  // Runs for a disabled button too, so no press stays marked after the release.
  Set_Left_Down_Here(false);
}

void Retail_multiplayer_game_configuraton_menu::CCustomButton::OnMouseEnter(int32_t, int32_t) {
  // OnMouseLeave needs the state from before the press, since the pressed state may change while
  // the mouse is held on the button.
  pressedOnEnter = IsPressed();
}

// A press dragged off a chosen count leaves it chosen.
void Retail_multiplayer_game_configuraton_menu::CCustomButton::OnMouseLeave(int32_t, int32_t) {
  if (IsLeftDownHere() && pressedOnEnter) {
    SetPressed(true);
  }
}

Retail_multiplayer_game_configuraton_menu::Retail_multiplayer_game_configuraton_menu(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("MULTIPLAYER_GAME_CONFIGURATION_MENU_TITLE")),
      countCommand(this, &Retail_multiplayer_game_configuraton_menu::On_Count_Clicked, this) {}

void Retail_multiplayer_game_configuraton_menu::OnCreate() {
  if (IsCreated()) {
    return;
  }
  SetName("Host configuration");
  Retail_menu_window::OnCreate();
  Retail_front_end *const frontEnd = Get_Front_End();

  serverLobby = new CRetailMultiplayerServerLobby(frontEnd);
  serverLobby->Show(false);
  // The lobby is a child of the front end, not of this screen, because it is pushed on the stack
  // as a menu of its own; OnDestroy here still has to destroy it.
  frontEnd->AddChild(serverLobby);

  sessionNameLabel = Game_Setup_Make_Label(*this, "Session name label", "MULTIPLAYER_HOST_SERVERNAME");
  Place_Edges(*sessionNameLabel, 150, GAME_SETUP_NEAR, 80, GAME_SETUP_NEAR, 150, GAME_SETUP_FAR, 110, GAME_SETUP_NEAR);
  playerNameLabel = Game_Setup_Make_Label(*this, "Player name label", "MULTIPLAYER_HOST_PLAYERNAME");
  Place_Edges(*playerNameLabel, 150, GAME_SETUP_NEAR, 160, GAME_SETUP_NEAR, 150, GAME_SETUP_FAR, 190, GAME_SETUP_NEAR);
  sessionNameBox = Make_Name_Box(*this, "Session name editbox");
  Place_Edges(*sessionNameBox, 150, GAME_SETUP_NEAR, 110, GAME_SETUP_NEAR, 270, GAME_SETUP_FAR, 140, GAME_SETUP_NEAR);
  playerNameBox = Make_Name_Box(*this, "Player name editbox");
  Place_Edges(*playerNameBox, 150, GAME_SETUP_NEAR, 190, GAME_SETUP_NEAR, 310, GAME_SETUP_FAR, 220, GAME_SETUP_NEAR);

  CQvRegistryObj &settings = frontEnd->Get_Settings();
  // Placed before it is added: its square takes the height it is made with.
  dedicatedButton = new CPwRadioButton;
  dedicatedButton->SetName("Dedicated Server Button");
  Place_Edges(*dedicatedButton, 150, GAME_SETUP_NEAR, 250, GAME_SETUP_NEAR, 15, GAME_SETUP_FAR, 280, GAME_SETUP_NEAR);
  AddChild(dedicatedButton);
  dedicatedButton->SetFont(morpheus_20, true);
  dedicatedButton->SetText(Game_Setup_Text("MULTIPLAYER_HOST_DEDICATEDSERVER"));
  // The dedicated flag and the count are taken from the settings once, here; OnShow reads only the
  // names again.
  dedicatedButton->SetChecked(settings.dedicated != 0);
  dedicatedButton->Show(true);

  // The label's right edge lies left of its left edge; it draws from the
  // left all the same.
  maxPlayersLabel = Game_Setup_Make_Label(*this, "Max players label", "NETWORK_MAX_PLAYERS");
  Place_Edges(*maxPlayersLabel, 150, GAME_SETUP_NEAR, 300, GAME_SETUP_NEAR, 135, GAME_SETUP_NEAR, 330, GAME_SETUP_NEAR);

  const Command_Line_Options &options = Process_Command_Line();
  // Both sources count the players besides the host, as the button ids do. A kept 3 presses the
  // button with id 3, captioned 4; 0 or 8 matches no button and becomes 3.
  int32_t chosen = options.host ? options.numberOfClients : settings.maxPlayers;
  if (chosen < 1 || chosen > COUNT_BUTTONS) {
    chosen = FALLBACK_COUNT_ID;
  }
  for (int32_t index = 0; index < COUNT_BUTTONS; ++index) {
    auto *const button = new CCustomButton(index + 1);
    button->SetName("player count button");
    AddChild(button);
    button->SetFont(morpheus_20, true);
    const int32_t left = COUNT_LEFT + COUNT_STEP * index;
    Place_Edges(*button, left, GAME_SETUP_NEAR, COUNT_TOP, GAME_SETUP_NEAR, left + COUNT_WIDTH, GAME_SETUP_NEAR,
                COUNT_BOTTOM, GAME_SETUP_NEAR);
    button->AddCommand(PW_EVENT_CLICK, &countCommand);
    // Exactly one button starts pressed, because chosen now lies from 1 to 7.
    button->SetPressed(index + 1 == chosen);
    button->Show(true);
    countButtons[static_cast<size_t>(index)] = button;
  }

  exitDialog = new Retail_dialog(Retail_dialog::KIND_YES_NO, Game_Setup_Text("EXIT_DIALOG_ARE_YOU_SURE"));
  frontEnd->AddChild(exitDialog);

  SetSkin(Get_Game_Skin(), true);
}

void Retail_multiplayer_game_configuraton_menu::OnDestroy() {
  Destroy_Widget(serverLobby);
  Destroy_Widget(sessionNameLabel);
  Destroy_Widget(playerNameLabel);
  Destroy_Widget(sessionNameBox);
  Destroy_Widget(playerNameBox);
  Destroy_Widget(dedicatedButton);
  Destroy_Widget(maxPlayersLabel);
  for (CCustomButton *&button : countButtons) {
    Destroy_Widget(button);
  }
  Destroy_Widget(exitDialog);
  Retail_menu_window::OnDestroy();
}

void Retail_multiplayer_game_configuraton_menu::OnShow() {
  Retail_menu_window::OnShow();
  if (sessionNameBox == nullptr) {
    return;
  }
  // Read on each showing: the host browser keeps the player name too.
  CQvRegistryObj &settings = Get_Front_End()->Get_Settings();
  std::wstring name;
  settings.ReadString(CQvRegistryObj::NETWORK, SESSION_NAME_VALUE, name);
  // A kept name may be longer than the box allows, so it is cut to 15 characters.
  sessionNameBox->SetText(name.substr(0, NAME_LENGTH_MAX));
  // Emptied so the session name cannot end up in the player's box if the next read finds no value.
  name.clear();
  settings.ReadString(CQvRegistryObj::NETWORK, GAME_SETUP_PLAYER_NAME_VALUE, name);
  // A player who never typed a name plays under the profile's, as the game
  // browser proposes it.
  if (name.empty()) {
    CUserProfileManager *const profiles = Get_Front_End()->Get_Profiles();
    // Both the manager and its current profile may be missing; the name then stays empty, and OK
    // refuses it.
    if (const User_Profile *const profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr) {
      name = profile->Get_Name();
    }
  }
  playerNameBox->SetText(name.substr(0, NAME_LENGTH_MAX));
  if (Hosting_From_Command_Line()) {
    // OnHide later writes this cleared flag to the settings, so it replaces the choice kept there.
    dedicatedButton->SetChecked(false);
    maxPlayersLabel->Show(false);
    for (CCustomButton *const button : countButtons) {
      button->Show(false);
    }
  }
}

void Retail_multiplayer_game_configuraton_menu::OnHide() {
  Retail_menu_window::OnHide();
  if (sessionNameBox == nullptr) {
    return;
  }
  const int32_t index = Selected_Count_Index();
  CQvRegistryObj &settings = Get_Front_End()->Get_Settings();
  settings.WriteString(CQvRegistryObj::NETWORK, SESSION_NAME_VALUE, sessionNameBox->GetText());
  settings.WriteString(CQvRegistryObj::NETWORK, GAME_SETUP_PLAYER_NAME_VALUE, playerNameBox->GetText());
  // The field and the stored number are set together, since OnCreate reads the field.
  settings.dedicated = dedicatedButton->IsChecked() ? 1 : 0;
  settings.WriteNumber(CQvRegistryObj::NETWORK, DEDICATED_VALUE, settings.dedicated);
  const Command_Line_Options &options = Process_Command_Line();
  // Kept without the host, in the form OnCreate reads: index 2 is kept as 3. With no button
  // pressed the index is 7, so 8 is kept, and OnCreate turns that into 3 when it next runs with
  // it.
  settings.maxPlayers = options.host ? options.numberOfClients : index + 1;
  settings.WriteNumber(CQvRegistryObj::NETWORK, MAX_PLAYERS_VALUE, settings.maxPlayers);
}

// The player learns why no game is hosted and goes back to the multiplayer
// menu to try again; 1 closes this window.
int32_t Retail_multiplayer_game_configuraton_menu::Tell_Hosting_Failure(const platform::Net_Result result,
                                                                        const uint16_t port) {
  const std::wstring text =
      result == platform::Net_Result::Bind_Failed
          ? L"No game could be hosted: port " + std::to_wstring(port) +
                L" is taken, most likely by another game running on this machine."
          : L"No game could be hosted: " + Utf8_To_Wide(platform::Net_Result_Text(result)) + L".";
  std::fprintf(stderr, "quellvane: warning: hosting failed on port %u: %s\n", static_cast<unsigned>(port),
               platform::Net_Result_Text(result));
  PwMessageBox(Game_Setup_Text("NETWORK_ERROR"), text, PW_MESSAGE_BOX_OK, true);
  return 1;
}

// Returns 1 only through Tell_Hosting_Failure, so On_OK_Clicked closes the screen after a failed
// start. An empty name or a session that did start returns 0 and leaves the screen on the stack.
int32_t Retail_multiplayer_game_configuraton_menu::OK() {
  if (sessionNameBox == nullptr) {
    return 0;
  }
  const std::wstring &sessionName = sessionNameBox->GetText();
  const std::wstring &playerName = playerNameBox->GetText();
  if (sessionName.empty()) {
    PwMessageBox(Game_Setup_Text("NETWORK_ERROR"), Game_Setup_Text("NETWORK_SERVER_NO_NAME"), PW_MESSAGE_BOX_OK, true);
    return 0;
  }
  if (playerName.empty()) {
    PwMessageBox(Game_Setup_Text("NETWORK_ERROR"), Game_Setup_Text("NETWORK_PLAYER_NO_NAME"), PW_MESSAGE_BOX_OK, true);
    return 0;
  }
  const int32_t index = Selected_Count_Index();
  // The lobby and the server may be left from an earlier session, as this screen stays on the
  // stack below the lobby; both are cleared before the new server is made.
  serverLobby->Reset();
  Delete_DirectPlay_Server();

  const DirectPlay_Settings &hosting = sessionSettingsSet ? sessionSettings : Program_DirectPlay_Settings();
  auto *const server = new CDirectPlay8Server(hosting);
  // Registered before Create, so either failure below can drop the server through
  // Delete_DirectPlay_Server.
  Set_DirectPlay_Server(server);
  platform::Net_Result result = server->Create();
  if (result != platform::Net_Result::Ok) {
    Delete_DirectPlay_Server();
    return Tell_Hosting_Failure(result, hosting.port);
  }
  // Set before Host, so the lobby is already the listener when the session starts.
  server->Set_Lobby_Listener(serverLobby);
  // The command line counts the clients; the session counts the host too,
  // as the buttons' captions do.
  const Command_Line_Options &options = Process_Command_Line();
  // Three clients on the command line make 4 players. The button at index 2 has id 3 and caption
  // 4, so the index needs 2 added: one because ids start at 1 and one for the host.
  const int32_t maximumPlayers = options.host ? options.numberOfClients + 1 : index + 2;
  const bool dedicated = dedicatedButton->IsChecked();
  result = server->Host(playerName, sessionName, maximumPlayers, dedicated);
  if (result != platform::Net_Result::Ok) {
    Delete_DirectPlay_Server();
    return Tell_Hosting_Failure(result, hosting.port);
  }
  std::printf("net hosting \"%s\" players %d\n", Printable_Utf8(sessionName).c_str(), maximumPlayers);
  // Standard output is usually buffered in blocks when it goes to a pipe or a file; the flush lets
  // a reader see the line at once.
  std::fflush(stdout);

  serverLobby->SetMinimumPlayers(maximumPlayers);
  serverLobby->RefreshMaps();
  Open_Menu(serverLobby);
  // Zero matters here: the lobby is now on top of the stack, and a non-zero answer would make
  // On_OK_Clicked pop it straight away.
  return 0;
}

void Retail_multiplayer_game_configuraton_menu::Cancel() {
  if (!Hosting_From_Command_Line() || exitDialog == nullptr) {
    return;
  }
  // Back pops this screen after Cancel returns, whatever the answer, so No leads back to the
  // multiplayer menu; Yes posts the quit message first.
  if (exitDialog->DoModal() == 1) {
    CQvApp::GetApp().PostAppMessage(CQvApp::APP_END_GAME_AND_QUIT, 0, 0);
  }
}

int32_t Retail_multiplayer_game_configuraton_menu::On_Count_Clicked(CPwWidget *const sender) {
  for (CCustomButton *const button : countButtons) {
    if (button != nullptr) {
      // One comparison both presses the clicked button and releases the others; a null sender
      // would match no created button and release them all.
      button->SetPressed(button == sender);
    }
  }
  return 1;
}

int32_t Retail_multiplayer_game_configuraton_menu::Selected_Count_Index() const {
  for (int32_t index = 0; index < COUNT_BUTTONS; ++index) {
    const CCustomButton *const button = countButtons[static_cast<size_t>(index)];
    if (button != nullptr && button->IsPressed()) {
      return index;
    }
  }
  return COUNT_BUTTONS;
}

Retail_multiplayer_game_configuraton_menu::CCustomButton *Retail_multiplayer_game_configuraton_menu::Get_Count_Button(
    const int32_t index) const {
  // The range is checked before the cast, since a negative index would turn into a huge size_t.
  return index >= 0 && index < COUNT_BUTTONS ? countButtons[static_cast<size_t>(index)] : nullptr;
}

void Retail_multiplayer_game_configuraton_menu::Set_Session_Settings(const DirectPlay_Settings &settings) {
  // A copy is kept, so the caller's object need not outlive the call; OK reads the copy when it
  // makes the next server.
  sessionSettings = settings;
  sessionSettingsSet = true;
}
