/*
 * Runs the host's waiting room for a network game, with players, chat and colours on one tab and
 * the map and game rules on the other. Player events update a list whose rows are mirrored, index
 * for index, by a vector of player ids, and both must change together. The rule controls hold the
 * current values themselves: drawing sends them to the peers at intervals, and accepting copies
 * them into the shared game settings. Accepting also checks the host's colour, the map and the
 * players' readiness before it leaves the menus and posts the start message.
 */
#include "frontend/CRetailMultiplayerServerLobby.h"

#include "frontend/CColourSelector.h"
#include "frontend/CLobbyMsgList.h"
#include "frontend/CRetailMultiplayerMapSelection.h"
#include "frontend/Language_Strings.h"
#include "frontend/Multiplayer_Game_Settings.h"
#include "frontend/Multiplayer_Map_Info.h"
#include "frontend/Player_Colour_ARGB.h"
#include "core/Printable_Text.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwRadioButtonGroup.h"
#include "PelmWindows/CPwSpinCtrl.h"
#include "PelmWindows/CPwTabCtrl.h"
#include "PelmWindows/CPwTabPageContent.h"
#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/PwMessageBox.h"
#include "PelmWindows/Widget_Edges.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/DirectPlay_Objects.h"
#include "clientserver/DirectPlay_Player_Record.h"
#include "clientserver/Network_App_Message.h"
#include "interface/Game_App.h"

#include <cstdio>

namespace {

std::wstring Server_Lobby_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

// Near means the left or top side of the parent, far the right or bottom side.
constexpr int32_t SERVER_LOBBY_NEAR = CPwWidget::EDGE_FROM_NEAR;
constexpr int32_t SERVER_LOBBY_FAR = CPwWidget::EDGE_FROM_FAR;

// A control's four edges in pixels, each from the parent's near or far edge.
struct Server_Lobby_Edges {
  // Each distance is followed by its mode. For two far edges the left number must be the larger
  // one, since it counts back from the right side.
  int32_t left;
  int32_t leftMode;
  int32_t top;
  int32_t topMode;
  int32_t right;
  int32_t rightMode;
  int32_t bottom;
  int32_t bottomMode;
};

// The initialisers below are positional, so they must keep the order left, top, right, bottom,
// with a mode after each number.
void Server_Lobby_Place(CPwWidget &widget, const Server_Lobby_Edges &e) {
  Place_Edges(widget, e.left, e.leftMode, e.top, e.topMode, e.right, e.rightMode, e.bottom, e.bottomMode);
}

// The window's layout.
constexpr Server_Lobby_Edges TAB_CONTROL{20, SERVER_LOBBY_NEAR, 60, SERVER_LOBBY_NEAR,
                                         20, SERVER_LOBBY_FAR,  20, SERVER_LOBBY_FAR};
// The chat page.
constexpr Server_Lobby_Edges PLAYERS_LIST{15,  SERVER_LOBBY_NEAR, 15,  SERVER_LOBBY_NEAR,
                                          270, SERVER_LOBBY_FAR,  155, SERVER_LOBBY_NEAR};
// Both sides hang on the far edge, so the button keeps its width of 160 - 5 = 155 pixels and moves
// with the page's right side.
constexpr Server_Lobby_Edges LOCK_BUTTON{160, SERVER_LOBBY_FAR, 70, SERVER_LOBBY_NEAR,
                                         5,   SERVER_LOBBY_FAR, 95, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges KICK_BUTTON{160, SERVER_LOBBY_FAR, 115, SERVER_LOBBY_NEAR,
                                         15,  SERVER_LOBBY_FAR, 145, SERVER_LOBBY_NEAR};
// Left is near and right is far, so the list widens with the page while its height stays 250 - 165
// = 85 pixels.
constexpr Server_Lobby_Edges CHAT_LIST{15, SERVER_LOBBY_NEAR, 165, SERVER_LOBBY_NEAR,
                                       15, SERVER_LOBBY_FAR,  250, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges CHAT_LABEL{15,  SERVER_LOBBY_NEAR, 260, SERVER_LOBBY_NEAR,
                                        105, SERVER_LOBBY_FAR,  290, SERVER_LOBBY_NEAR};
// Starts right of the label's text.
constexpr Server_Lobby_Edges CHAT_EDIT_BOX{125, SERVER_LOBBY_NEAR, 260, SERVER_LOBBY_NEAR,
                                           15, SERVER_LOBBY_FAR,  290, SERVER_LOBBY_NEAR};
// Fills the gap between the players list, which ends 270 pixels from the right, and the lock
// button, which starts at 160. The selector spans 250 to 180, leaving 20 pixels on either side.
constexpr Server_Lobby_Edges COLOUR_SELECTOR{250, SERVER_LOBBY_FAR, 15,  SERVER_LOBBY_NEAR,
                                             180, SERVER_LOBBY_FAR, 155, SERVER_LOBBY_NEAR};
// The window's OK and Cancel keep their sides and sit at the page's foot.
constexpr int32_t BUTTONS_TOP_FROM_FOOT = 40;
// Together with the top distance this gives a height of 40 - 5 = 35 pixels.
constexpr int32_t BUTTONS_BOTTOM_FROM_FOOT = 5;
// The settings page.
constexpr Server_Lobby_Edges MAP_PREVIEW{10,  SERVER_LOBBY_NEAR, 10,  SERVER_LOBBY_NEAR,
                                         160, SERVER_LOBBY_NEAR, 150, SERVER_LOBBY_NEAR};
// Shares the preview's left and right edges and starts 15 pixels below its lower edge at 150.
constexpr Server_Lobby_Edges SELECT_MAP_BUTTON{10,  SERVER_LOBBY_NEAR, 165, SERVER_LOBBY_NEAR,
                                               160, SERVER_LOBBY_NEAR, 195, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges MAP_NAME_LABEL{10,  SERVER_LOBBY_NEAR, 220, SERVER_LOBBY_NEAR,
                                            100, SERVER_LOBBY_NEAR, 250, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges MAP_FILE_LABEL{20,  SERVER_LOBBY_NEAR, 250, SERVER_LOBBY_NEAR,
                                            100, SERVER_LOBBY_NEAR, 280, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges MAX_UNITS_LABEL{150, SERVER_LOBBY_FAR, 10, SERVER_LOBBY_NEAR,
                                             50,  SERVER_LOBBY_FAR, 40, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges MAX_UNITS_SPIN{150, SERVER_LOBBY_FAR, 50, SERVER_LOBBY_NEAR,
                                            30,  SERVER_LOBBY_FAR, 75, SERVER_LOBBY_NEAR};
// Wider than the column under it, and ending where the column ends.
constexpr Server_Lobby_Edges START_RESOURCES_LABEL{260, SERVER_LOBBY_FAR, 125, SERVER_LOBBY_NEAR,
                                                   30,  SERVER_LOBBY_FAR, 155, SERVER_LOBBY_NEAR};
// The three resource spins are 25 pixels high and start 35 pixels apart, at 165, 200 and 235,
// which leaves 10 pixels between them.
constexpr Server_Lobby_Edges FOOD_SPIN{150, SERVER_LOBBY_FAR, 165, SERVER_LOBBY_NEAR,
                                       30,  SERVER_LOBBY_FAR, 190, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges WOOD_SPIN{150, SERVER_LOBBY_FAR, 200, SERVER_LOBBY_NEAR,
                                       30,  SERVER_LOBBY_FAR, 225, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges GOLD_SPIN{150, SERVER_LOBBY_FAR, 235, SERVER_LOBBY_NEAR,
                                       30,  SERVER_LOBBY_FAR, 260, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges VICTORY_LABEL{180, SERVER_LOBBY_NEAR, 10, SERVER_LOBBY_NEAR,
                                           260, SERVER_LOBBY_NEAR, 40, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges MANOR_BUTTON{190, SERVER_LOBBY_NEAR, 50, SERVER_LOBBY_NEAR,
                                          270, SERVER_LOBBY_NEAR, 75, SERVER_LOBBY_NEAR};
constexpr Server_Lobby_Edges DESTROY_ENEMY_BUTTON{190, SERVER_LOBBY_NEAR, 85,  SERVER_LOBBY_NEAR,
                                                  270, SERVER_LOBBY_NEAR, 110, SERVER_LOBBY_NEAR};

// The players list's columns: the name, then the ready mark.
constexpr float NAME_COLUMN_WIDTH = 0.7f;
// The two widths are shares of the list and add up to 1.
constexpr float READY_COLUMN_WIDTH = 0.3f;
constexpr int32_t PLAYERS_SCROLL_BAR_WIDTH = 25;
// Counted from zero: column 0 is the name that AddRow fills, and this one is written by
// OnReadyChanged.
constexpr int32_t SERVER_LOBBY_READY_COLUMN = 1;

// A label drawn in exactly white takes the skin's text colour instead.
constexpr uint32_t MAP_FILE_COLOUR = 0xFFFEFEFE;
constexpr const char *SERVER_LOBBY_CHAT_EDIT_FONT = "fonts\\proportional\\20\\proportional - 20";

// The limits and steps of one spin control. The start value has to lie between minimum and
// maximum.
struct Spin_Range {
  int32_t start;
  int32_t minimum;
  int32_t maximum;
  int32_t step;
  int32_t fastStep;
};

// In order: start, minimum, maximum, small step, large step. The unit limit thus runs from 100 to
// 2000 and moves by 10 or by 30.
constexpr Spin_Range MAX_UNITS_RANGE{CRetailMultiplayerServerLobby::DEFAULT_MAXIMUM_UNITS, 100, 2000, 10, 30};
constexpr Spin_Range FOOD_RANGE{CRetailMultiplayerServerLobby::DEFAULT_FOOD, 0, 9000, 50, 100};
constexpr Spin_Range WOOD_RANGE{CRetailMultiplayerServerLobby::DEFAULT_WOOD, 0, 9000, 50, 100};
constexpr Spin_Range GOLD_RANGE{CRetailMultiplayerServerLobby::DEFAULT_GOLD, 0, 9000, 50, 100};

// Places the widget, names it and makes it a visible child of the parent.
template <class W>
W *Server_Lobby_Add(CPwWidget &parent, W *widget, const Server_Lobby_Edges &edges, const char *name) {
  Server_Lobby_Place(*widget, edges);
  widget->SetName(name);
  widget->Show(true);
  parent.AddChild(widget);
  // Handing back the concrete type lets a caller create, attach and store a widget in one
  // expression.
  return widget;
}

CPwLabel *Server_Lobby_Make_Label(CPwWidget &parent, const Server_Lobby_Edges &edges, const char *name,
                                  const std::wstring &text) {
  CPwLabel *const label = Server_Lobby_Add(parent, new CPwLabel, edges, name);
  label->text = text;
  label->SetFont(Retail_fonts::morpheus_20, false);
  return label;
}

CPwSpinCtrl *Make_Spin(CPwWidget &parent, const Server_Lobby_Edges &edges, const char *name, const char *image,
                       const Spin_Range &range) {
  CPwSpinCtrl *const spin = Server_Lobby_Add(parent, new CPwSpinCtrl, edges, name);
  spin->SetImage(image);
  spin->SetMinimum(range.minimum);
  spin->SetMaximum(range.maximum);
  spin->SetSmallStep(range.step);
  spin->SetLargeStep(range.fastStep);
  // The limits are set first, so the start value meets the range it belongs to and not the
  // control's own default one.
  spin->SetValue(range.start);
  spin->SetFont(Retail_fonts::morpheus_20, true);
  return spin;
}

// The button's caption and font are set after it joins its parent, whose
// adding gives every front-end button the standard ones.
Retail_button *Server_Lobby_Make_Button(CPwWidget &parent, const Server_Lobby_Edges &edges, const char *name,
                                        const char *captionKey, CPwCommand *command) {
  Retail_button *const button = new Retail_button;
  Server_Lobby_Place(*button, edges);
  button->Show(true);
  parent.AddChild(button);
  button->SetName(name);
  button->SetText(Server_Lobby_Text(captionKey));
  button->SetFont(Retail_fonts::morpheus_15, false);
  button->AddCommand(PW_EVENT_CLICK, command);
  return button;
}

// The id is what a radio group selects by, so it must be unique within a group. The font is set
// after the button joins its parent, as for the push buttons.
CPwRadioButton *Make_Radio_Button(CPwWidget &parent, const Server_Lobby_Edges &edges, const char *name,
                                  const char *textKey, const int32_t id) {
  CPwRadioButton *const radio = new CPwRadioButton;
  Server_Lobby_Place(*radio, edges);
  radio->SetName(name);
  radio->SetId(id);
  radio->SetText(Server_Lobby_Text(textKey));
  radio->Show(true);
  parent.AddChild(radio);
  radio->SetFont(Retail_fonts::morpheus_20, true);
  return radio;
}

// Both arguments are language keys and not finished texts. The box offers just an OK button.
void Server_Lobby_Show_Box(const char *titleKey, const char *textKey) {
  PwMessageBox(Server_Lobby_Text(titleKey), Server_Lobby_Text(textKey), PW_MESSAGE_BOX_OK, false);
}

}  // namespace

// Return sends the typed line to the lobby, and other keys edit the text as usual. The line is not
// added to the chat list here; that happens in OnLobbyMessage.
void CRetailMultiplayerServerLobby::CMessageEditBox::OnKeyDown(const uint32_t virtualKey, const uint32_t repeat) {
  if (virtualKey != VK_RETURN) {
    CPwEditBox::OnKeyDown(virtualKey, repeat);
    return;
  }
  if (CDirectPlay8Server *const server = DirectPlay_Server()) {
    const DirectPlay_Player_Record *const host = server->Find_Player(HOST_PLAYER_ID);
    // Without a player record for the host the message goes out with colour -1, the value that
    // stands for no colour.
    server->Send_Lobby_Message(server->Player_Name(), GetText(), host != nullptr ? host->colour : -1);
  }
  // The box is emptied even when there is no session to send to.
  Clear();
}

// The commands are bound to their handlers here and attached to the controls later, when the pages
// are built.
CRetailMultiplayerServerLobby::CRetailMultiplayerServerLobby(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Server_Lobby_Text("MULTIPLAYER_GAME_SERVER_LOBBY")),
      selectMapCommand(this, &CRetailMultiplayerServerLobby::On_Select_Map, this),
      kickCommand(this, &CRetailMultiplayerServerLobby::On_Kick, this),
      colourCommand(this, &CRetailMultiplayerServerLobby::On_Colour_Chosen, this),
      lockCommand(this, &CRetailMultiplayerServerLobby::On_Lock, this),
      playerSelectedCommand(this, &CRetailMultiplayerServerLobby::On_Player_Selected, this) {}

// The pages must exist before the two build methods fill them, and the skin is set last, when the
// controls are in place. The early return keeps a second call from replacing widgets that are
// still in use.
void CRetailMultiplayerServerLobby::OnCreate() {
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  SetName("Server lobby");

  Retail_front_end *const frontEnd = Get_Front_End();
  // Made together with the lobby and kept hidden, so that the minimum player count can be set and
  // the list refilled before the host opens it. It is a child of the front end and not of the
  // lobby, which is why Destroy_Widgets names it explicitly.
  mapSelection = new CRetailMultiplayerMapSelection(frontEnd);
  mapSelection->Show(false);
  frontEnd->AddChild(mapSelection);

  chatPage = new CPwTabPageContent;
  chatPage->SetName("Chat page");
  settingsPage = new CPwTabPageContent;
  settingsPage->SetName("Game settings page");
  tabControl = new CPwTabCtrl;
  Server_Lobby_Place(*tabControl, TAB_CONTROL);
  tabControl->SetFont(morpheus_20, true);
  tabControl->AddPage(chatPage, Server_Lobby_Text("NETWORK_CHAT"));
  tabControl->AddPage(settingsPage, Server_Lobby_Text("NETWORK_SETTINGS"));
  AddChild(tabControl);
  tabControl->Show(true);

  Build_Chat_Page();
  Build_Settings_Page();
  SetSkin(Get_Game_Skin(), true);
}

// Fills the page that OnCreate has already made and handed to the tab control.
void CRetailMultiplayerServerLobby::Build_Chat_Page() {
  playersList = Server_Lobby_Add(*chatPage, new Retail_list_box, PLAYERS_LIST, "Players list");
  playersList->AddColumn(L"", NAME_COLUMN_WIDTH);
  playersList->AddColumn(L"", READY_COLUMN_WIDTH);
  playersList->ShowHeaders(false);
  playersList->SetScrollBarWidth(PLAYERS_SCROLL_BAR_WIDTH);
  playersList->SetFont(proportional_15, true);
  playersList->AddCommand(PW_EVENT_SELECTION_CHANGED, &playerSelectedCommand);

  // This radio button belongs to no group and works as a single on/off switch, whose state On_Lock
  // reads.
  lockButton = Make_Radio_Button(*chatPage, LOCK_BUTTON, "Lock server button", "NETWORK_LOCK", 0);
  lockButton->AddCommand(PW_EVENT_CLICK, &lockCommand);

  kickButton =
      Server_Lobby_Make_Button(*chatPage, KICK_BUTTON, "kick player button", "NETWORK_KICK_PLAYER", &kickCommand);
  // No row is selected yet, so the button starts in the mode Update_Kick_Mode uses for a row that
  // cannot be kicked.
  kickButton->SetMode(0);

  chatList = Server_Lobby_Add(*chatPage, new CLobbyMsgList, CHAT_LIST, "Chat message list");
  chatList->SetFont(proportional_15, false);
  chatLabel =
      Server_Lobby_Make_Label(*chatPage, CHAT_LABEL, "Chat message label", Server_Lobby_Text("NETWORK_MESSAGE"));
  chatEditBox = Server_Lobby_Add(*chatPage, new CMessageEditBox, CHAT_EDIT_BOX, "Chat message editbox");
  chatEditBox->SetMaxLength(CHAT_MAX_LENGTH);
  chatEditBox->SetFont(SERVER_LOBBY_CHAT_EDIT_FONT, false);

  colourSelector = new CColourSelector;
  Server_Lobby_Place(*colourSelector, COLOUR_SELECTOR);
  colourSelector->SetName("Player colours");
  chatPage->AddChild(colourSelector);
  colourSelector->CreateItems();
  // A click arrives in On_Colour_Chosen with the clicked item as sender, whose id is the colour
  // index.
  colourSelector->AddCommand(CColourSelector::EVENT_COLOUR_CLICKED, &colourCommand);
  // Shown for a host that plays, when the lobby is shown.
  colourSelector->Show(false);

  for (Retail_button *const button : {Get_OK_Button(), Get_Cancel_Button()}) {
    // The button leaves the window before it joins the page, so that it has one parent at a time.
    // From then on it belongs to the chat page and is not part of the settings page.
    RemoveChild(button);
    chatPage->AddChild(button);
    button->SetTop(BUTTONS_TOP_FROM_FOOT, SERVER_LOBBY_FAR);
    button->SetBottom(BUTTONS_BOTTOM_FROM_FOOT, SERVER_LOBBY_FAR);
  }
}

// The controls made here are the working copy of the game rules. Broadcast_Settings and
// Fill_Game_Settings read them directly, so there is no change handler to keep in step.
void CRetailMultiplayerServerLobby::Build_Settings_Page() {
  mapPreview = Server_Lobby_Add(*settingsPage, new CPwBitmap, MAP_PREVIEW, "Map preview bitmap");
  selectMapButton = Server_Lobby_Make_Button(*settingsPage, SELECT_MAP_BUTTON, "select map",
                                             "MULTIPLAYER_GAME_SELECT_MAP", &selectMapCommand);
  mapNameLabel =
      Server_Lobby_Make_Label(*settingsPage, MAP_NAME_LABEL, "Map name label", Server_Lobby_Text("NETWORK_MAP_NAME"));
  // Empty until OnShow writes the chosen map's display name into it, which is what it shows in
  // spite of its name.
  mapFileLabel = Server_Lobby_Make_Label(*settingsPage, MAP_FILE_LABEL, "Map filename label", L"");
  mapFileLabel->SetColour(MAP_FILE_COLOUR, false);
  maxUnitsLabel = Server_Lobby_Make_Label(*settingsPage, MAX_UNITS_LABEL, "Max units label",
                                          Server_Lobby_Text("NETWORK_MAX_UNITS"));
  maxUnitsSpin = Make_Spin(*settingsPage, MAX_UNITS_SPIN, "Max units spin", "Interface\\InGame\\Top Panel\\player1.tga",
                           MAX_UNITS_RANGE);
  startResourcesLabel = Server_Lobby_Make_Label(*settingsPage, START_RESOURCES_LABEL, "Start resources label",
                                                Server_Lobby_Text("NETWORK_START_RESOURCES"));
  // The label starts 260 pixels from the right and the spins at 150, so right alignment is what
  // lines its text up with the end of their column.
  startResourcesLabel->horizontalAlignment = CPwLabel::ALIGN_RIGHT;
  foodSpin =
      Make_Spin(*settingsPage, FOOD_SPIN, "Food spin", "interface\\ingame\\info panel\\chicken.tga", FOOD_RANGE);
  woodSpin = Make_Spin(*settingsPage, WOOD_SPIN, "Wood spin", "interface\\ingame\\info panel\\tree.tga", WOOD_RANGE);
  goldSpin = Make_Spin(*settingsPage, GOLD_SPIN, "Gold spin", "interface\\ingame\\info panel\\coin.tga", GOLD_RANGE);
  victoryLabel = Server_Lobby_Make_Label(*settingsPage, VICTORY_LABEL, "Victory condition label",
                                         Server_Lobby_Text("NETWORK_VICTORY_COND"));

  victoryGroup = new CPwRadioButtonGroup;
  victoryGroup->SetName("Victory condition radio group");
  victoryGroup->Show(true);
  settingsPage->AddChild(victoryGroup);
  // The radio buttons are children of the group and not of the page, so that the group can treat
  // them as alternatives. Their ids are the victory constants themselves.
  manorButton =
      Make_Radio_Button(*victoryGroup, MANOR_BUTTON, "Victory cond manor", "NETWORK_VIC_MANOR", VICTORY_MANOR);
  destroyEnemyButton = Make_Radio_Button(*victoryGroup, DESTROY_ENEMY_BUTTON, "Victory cond kill all enemy",
                                         "NETWORK_VIC_DESTROY_ENEMY", VICTORY_DESTROY_ENEMY);
  // Select goes by id, so it has to follow the adding of the buttons. It makes the manor victory
  // the starting choice.
  victoryGroup->Select(VICTORY_MANOR);
}

void CRetailMultiplayerServerLobby::OnDestroy() {
  if (IsCreated()) {
    Destroy_Widgets();
  }
  Retail_menu_window::OnDestroy();
}

// Controls go before the page that holds them, and the two pages go last. The map window goes too,
// and with it the records that Selected_Map points to, so a map pointer must not be kept beyond
// this call.
void CRetailMultiplayerServerLobby::Destroy_Widgets() {
  Destroy_Widget(mapSelection);
  Destroy_Widget(playersList);
  Destroy_Widget(chatList);
  Destroy_Widget(chatEditBox);
  Destroy_Widget(chatLabel);
  Destroy_Widget(lockButton);
  Destroy_Widget(kickButton);
  Destroy_Widget(colourSelector);
  Destroy_Widget(selectMapButton);
  Destroy_Widget(startResourcesLabel);
  Destroy_Widget(foodSpin);
  Destroy_Widget(woodSpin);
  Destroy_Widget(goldSpin);
  Destroy_Widget(victoryLabel);
  // The group leaves its radio buttons to their owner.
  Destroy_Widget(victoryGroup);
  Destroy_Widget(manorButton);
  Destroy_Widget(destroyEnemyButton);
  Destroy_Widget(maxUnitsLabel);
  Destroy_Widget(maxUnitsSpin);
  Destroy_Widget(mapNameLabel);
  Destroy_Widget(mapFileLabel);
  Destroy_Widget(mapPreview);
  Destroy_Widget(tabControl);
  Destroy_Widget(chatPage);
  Destroy_Widget(settingsPage);
  // The ids describe rows of a list that is now gone.
  rowPlayerIds.clear();
}

// Runs on the first opening and again on the return from the map window, which is how a new choice
// reaches the labels and the peers.
void CRetailMultiplayerServerLobby::OnShow() {
  Retail_menu_window::OnShow();
  if (mapSelection == nullptr) {
    return;
  }
  // This empties the picture in the map window, not the one in the lobby. The selection there is
  // untouched, so Selected_Map below still finds the chosen map.
  mapSelection->ClearPreview();
  const CDirectPlay8Server *const server = DirectPlay_Server();
  // A host that only serves plays no side.
  colourSelector->Show(server != nullptr && !server->Is_Dedicated());
  const Multiplayer_Map_Info *const map = Selected_Map();
  if (map != nullptr) {
    mapFileLabel->text = map->displayName;
    mapPreview->SetImage(map->minimap.c_str());
    // The peers learn of the choice each time the lobby is shown with a map selected, even when it
    // is the same map as before.
    Broadcast_Map_Info(*map);
  } else {
    mapFileLabel->text.clear();
    mapPreview->SetImage(nullptr);
    mapSelection->ClearPreview();
  }
}

// Drawing serves as the clock for the settings broadcast, so settings go out while the lobby is
// being drawn and not otherwise.
void CRetailMultiplayerServerLobby::Draw(Draw_context &context) {
  Retail_menu_window::Draw(context);
  Send_Settings_When_Due();
}

void CRetailMultiplayerServerLobby::Send_Settings_When_Due() {
  const uint32_t now = CPwApplication::Instance().GetTime();
  // The resend flag skips the wait. Without it, a gap of exactly the interval still waits, and the
  // first draw beyond it sends.
  if (!settingsResend && now - lastSettingsBroadcast <= SETTINGS_BROADCAST_MILLISECONDS) {
    return;
  }
  Broadcast_Settings();
  settingsResend = false;
  // The time is noted even when Broadcast_Settings had no session to send to, so the next attempt
  // also waits for the full interval.
  lastSettingsBroadcast = now;
}

void CRetailMultiplayerServerLobby::Broadcast_Settings() {
  CDirectPlay8Server *const server = DirectPlay_Server();
  // The settings controls are created together, so the food spin stands for them all in this test.
  if (server == nullptr || foodSpin == nullptr) {
    return;
  }
  Game_Settings_Message message;
  message.food = foodSpin->GetValue();
  message.wood = woodSpin->GetValue();
  message.gold = goldSpin->GetValue();
  // The group has just two choices, so an unchecked manor button means the other one.
  message.victoryCondition = manorButton->IsChecked() ? VICTORY_MANOR : VICTORY_DESTROY_ENEMY;
  message.maximumUnits = maxUnitsSpin->GetValue();
  const platform::Net_Bytes bytes = Network_App_Message::Encode_Game_Settings(message);
  server->Send_To_All(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Sends the preview's path and the display name, not the picture or the level itself.
void CRetailMultiplayerServerLobby::Broadcast_Map_Info(const Multiplayer_Map_Info &map) {
  CDirectPlay8Server *const server = DirectPlay_Server();
  if (server == nullptr) {
    return;
  }
  const platform::Net_Bytes bytes =
      Network_App_Message::Encode_Selected_Map(Selected_Map_Message{map.minimap, map.displayName});
  server->Send_To_All(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Null means either that the map window does not exist or that no row is selected; callers treat
// both as no map.
const Multiplayer_Map_Info *CRetailMultiplayerServerLobby::Selected_Map() const {
  return mapSelection != nullptr ? mapSelection->GetSelectedMap() : nullptr;
}

// The checks run in a fixed order, colour, map, then readiness, and the first that fails shows its
// message and stops. The result is 0 on success as well, because by then the menus have been
// popped here.
int32_t CRetailMultiplayerServerLobby::OK() {
  // Comes before the checks, so the shared settings are written even when the start is refused.
  // The next attempt overwrites them.
  Fill_Game_Settings();
  CDirectPlay8Server *const server = DirectPlay_Server();
  const DirectPlay_Player_Record *const host =
      server != nullptr ? server->Find_Player_Unlocked(HOST_PLAYER_ID) : nullptr;
  // Colour -1 means none chosen. A dedicated host plays no side and needs none, and without a host
  // record the check is skipped.
  if (host != nullptr && !server->Is_Dedicated() && host->colour == -1) {
    Server_Lobby_Show_Box("NETWORK_SERVER_LOBBY", "NETWORK_YOU_MUST_SELECT_A_COLOUR_BEFORE_YOU_CAN_START");
    return 0;
  }
  const Multiplayer_Map_Info *const map = Selected_Map();
  if (map == nullptr) {
    Server_Lobby_Show_Box("NETWORK_SERVER_LOBBY", "NETWORK_SELECT_A_MAP");
    return 0;
  }
  // Without a session nobody could play: as good as waiting for players.
  if (server == nullptr || !server->All_Ready()) {
    Server_Lobby_Show_Box("NETWORK_START_MULTIPLAYER_GAME", "NETWORK_STILL_WAITING_FOR_PLAYERS");
    return 0;
  }
  // The lobby, the host configuration and the multiplayer menu.
  constexpr int32_t MENUS_LEFT_FOR_THE_GAME = 3;
  for (int32_t i = 0; i < MENUS_LEFT_FOR_THE_GAME; ++i) {
    front_end_pop_menu(*Get_Front_End());
  }
  if (Game_App *const app = Game_App::Instance()) {
    // The message carries the map's bare address as an integer. The record stays with the map
    // window, which has to live until the message has been handled.
    app->PostAppMessage(Game_App::APP_HOST_NETWORK_GAME, reinterpret_cast<uintptr_t>(map), 0);
  }
  return 0;
}

// Copies the controls into the settings object shared with the game. The victory condition becomes
// a plain 1 or 0 here, while the network message carries the victory constant.
void CRetailMultiplayerServerLobby::Fill_Game_Settings() const {
  if (foodSpin == nullptr) {
    return;
  }
  Multiplayer_Game_Settings &settings = Multiplayer_Game_Settings::Current();
  settings.startingFood = foodSpin->GetValue();
  settings.startingWood = woodSpin->GetValue();
  settings.startingGold = goldSpin->GetValue();
  settings.maximumUnits = maxUnitsSpin->GetValue();
  settings.manorVictory = manorButton->IsChecked() ? 1 : 0;
}

// Ends the session. The null test lets this run when the lobby's widgets were not built.
void CRetailMultiplayerServerLobby::Cancel() {
  Delete_DirectPlay_Server();
  // The rows' records went with the session.
  if (playersList != nullptr) {
    playersList->DeleteAllRows();
  }
  // Emptied along with the rows, so that a later join starts both at index 0.
  rowPlayerIds.clear();
}

// Prepares a lobby that is already built for another session: players, chat, colours, the lock and
// the starting resources go back to their initial state.
void CRetailMultiplayerServerLobby::Reset() {
  if (!IsCreated()) {
    return;
  }
  playersList->DeleteAllRows();
  rowPlayerIds.clear();
  chatList->Clear();
  colourSelector->ClearAll();
  lockButton->SetChecked(false);
  chatEditBox->Clear();
  foodSpin->SetValue(DEFAULT_FOOD);
  woodSpin->SetValue(DEFAULT_WOOD);
  goldSpin->SetValue(DEFAULT_GOLD);
  // Blanks the picture alone. OnShow fills it again when the map window still has a selection.
  mapPreview->SetImage(nullptr);
  // Has to follow the clearing of the rows, since it works from the list's selection.
  Update_Kick_Mode();
}

// Has no effect before the lobby is created. The new minimum shows in the map list at the next
// refill, so call RefreshMaps afterwards to apply it at once.
void CRetailMultiplayerServerLobby::SetMinimumPlayers(const int32_t count) {
  if (mapSelection != nullptr) {
    mapSelection->SetMinimumPlayers(count);
  }
}

void CRetailMultiplayerServerLobby::RefreshMaps() {
  if (mapSelection != nullptr) {
    mapSelection->RefreshMaps();
  }
}

// Nothing is returned from the map window directly; OnShow picks up the choice when the lobby
// appears again.
int32_t CRetailMultiplayerServerLobby::On_Select_Map(CPwWidget *) {
  Open_Menu(mapSelection);
  return 1;
}

// Asks the session to drop the player and leaves the list as it is. The row goes when OnPlayerLeft
// is called for that id.
int32_t CRetailMultiplayerServerLobby::On_Kick(CPwWidget *) {
  const int32_t row = playersList->GetSelection();
  CDirectPlay8Server *const server = DirectPlay_Server();
  if (row >= 0 && server != nullptr) {
    server->Kick_Player(rowPlayerIds[static_cast<size_t>(row)]);
  }
  return 1;
}

// Just asks for the colour. The selector and the host's row change in OnColourReserved, once the
// reservation is reported.
int32_t CRetailMultiplayerServerLobby::On_Colour_Chosen(CPwWidget *const sender) {
  CDirectPlay8Server *const server = DirectPlay_Server();
  if (sender != nullptr && server != nullptr) {
    server->Reserve_Colour(HOST_PLAYER_ID, sender->GetId());
  }
  return 1;
}

int32_t CRetailMultiplayerServerLobby::On_Lock(CPwWidget *) {
  if (CDirectPlay8Server *const server = DirectPlay_Server()) {
    // The button's own checked state is passed on, so the session follows what the host sees.
    server->Set_Locked(lockButton->IsChecked());
  }
  return 1;
}

int32_t CRetailMultiplayerServerLobby::On_Player_Selected(CPwWidget *) {
  Update_Kick_Mode();
  return 1;
}

// Called after a change to the rows or the selection. With the host in row 0 and player 7 in row
// 1, selecting row 0 gives mode 0 and row 1 gives mode 1; no selection also gives 0.
void CRetailMultiplayerServerLobby::Update_Kick_Mode() {
  const int32_t row = playersList->GetSelection();
  const bool kickable = row >= 0 && rowPlayerIds[static_cast<size_t>(row)] != HOST_PLAYER_ID;
  kickButton->SetMode(kickable ? 1 : 0);
}

// The position in the vector is the row in the list. With ids 5 and 9, looking up 9 gives 1 and
// looking up 4 gives -1.
int32_t CRetailMultiplayerServerLobby::Find_Row(const int32_t playerId) const {
  for (size_t row = 0; row < rowPlayerIds.size(); ++row) {
    if (rowPlayerIds[row] == playerId) {
      return static_cast<int32_t>(row);
    }
  }
  return -1;
}

// Messages that arrive before the chat list exists are dropped.
void CRetailMultiplayerServerLobby::OnLobbyMessage(const std::wstring &sender, const std::wstring &text,
                                                   const int32_t colour) {
  if (chatList != nullptr) {
    chatList->AddMessage(sender, text, colour);
  }
}

void CRetailMultiplayerServerLobby::OnPlayerJoined(const DirectPlay_Player_Record &player) {
  if (!IsCreated()) {
    return;
  }
  // The list keeps the record as its row's data; the lobby itself goes by
  // the id.
  playersList->AddRow(player.name, const_cast<DirectPlay_Player_Record *>(&player));
  // Must stay paired with the AddRow above. It relies on new rows going to the end of the list, as
  // ids go to the end of the vector.
  rowPlayerIds.push_back(player.playerId);
  std::printf("lobby player %d \"%s\"\n", player.playerId, Printable_Utf8(player.name).c_str());
  // Flushed at once, so that the line is not held back in a buffer when the output goes to a pipe
  // or file.
  std::fflush(stdout);
  // The newcomer has missed the earlier broadcasts, so the map is sent to all again and the flag
  // brings the settings along at the next draw. With no map selected, the settings follow at their
  // normal interval.
  if (const Multiplayer_Map_Info *const map = Selected_Map()) {
    Broadcast_Map_Info(*map);
    settingsResend = true;
  }
  Update_Kick_Mode();
}

void CRetailMultiplayerServerLobby::OnPlayerLeft(const int32_t playerId) {
  // Before creation the vector is empty, so the lookup fails and the missing list is not touched.
  const int32_t row = Find_Row(playerId);
  if (row < 0) {
    return;
  }
  playersList->DeleteRow(row);
  // Uses the same index as the row just deleted. With ids 5, 9 and 12, removing 9 moves 12 to
  // index 1 in both places.
  rowPlayerIds.erase(rowPlayerIds.begin() + row);
  std::printf("lobby left %d\n", playerId);
  std::fflush(stdout);
  // The deleted row may have been the selected one, so the kick button is worked out anew.
  Update_Kick_Mode();
}

void CRetailMultiplayerServerLobby::OnColourReserved(const int32_t playerId, const int32_t colour) {
  // A colour index comes from a peer in the end: one outside the table marks
  // nothing and colours no row.
  if (!IsCreated() || !CColourSelector::Is_Colour(colour)) {
    return;
  }
  // The second argument tells the host's own colour from one taken by somebody else. The mark is
  // set even if the player has no row.
  colourSelector->MarkTaken(colour, playerId == HOST_PLAYER_ID);
  const int32_t row = Find_Row(playerId);
  if (row >= 0) {
    // Colours the name cell and leaves the ready mark as it is.
    playersList->SetItemColour(row, 0, Player_Name_ARGB(colour));
  }
}

void CRetailMultiplayerServerLobby::OnColourFreed(const int32_t playerId, const int32_t colour) {
  if (!IsCreated() || !CColourSelector::Is_Colour(colour)) {
    return;
  }
  // The colour becomes available again whether or not the player is still listed.
  colourSelector->MarkFree(colour);
  // The player holds no colour now: the row takes the look of a new one.
  const int32_t row = Find_Row(playerId);
  if (row >= 0) {
    playersList->SetItemColour(row, 0, CPwListBox::FIRST_CELL_COLOUR);
  }
}

void CRetailMultiplayerServerLobby::OnReadyChanged(const int32_t playerId, const int32_t ready) {
  const int32_t row = Find_Row(playerId);
  if (row >= 0) {
    // Only the value 1 counts as ready. Any other value, 0 included, empties the cell.
    playersList->SetItemText(row, SERVER_LOBBY_READY_COLUMN,
                             ready == 1 ? Server_Lobby_Text("NETWORK_READY") : std::wstring());
  }
}

std::string CRetailMultiplayerServerLobby::GetSessionInfoText() { return sessionInfoText; }
