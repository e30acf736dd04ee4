/*
 * Shows a player who has joined a game the host's lobby: players, colours, chat, ready marks and
 * game settings. Clicks and typed lines go out as encoded records through the DirectPlay client,
 * and the On... handlers update the lists from what arrives. Player ids stored as row data tie the
 * two together through Find_Row. The client is fetched anew at each use, because it may be gone.
 * The lobby is left through Cancel, OnStartLoading or OnConnectionEnded, and each treats the
 * client differently.
 */
#include "frontend/CRetailMultiplayerClientLobby.h"

#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CPwSkinWindows.h"
#include "PelmWindows/CPwTabCtrl.h"
#include "PelmWindows/CPwTabPageContent.h"
#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/PwMessageBox.h"
#include "PelmWindows/Widget_Edges.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/DirectPlay_Objects.h"
#include "clientserver/Network_App_Message.h"
#include "core/Diagnostic_Trace.h"
#include "frontend/CColourSelector.h"
#include "frontend/CLobbyMsgList.h"
#include "frontend/Command_Line.h"
#include "frontend/Language_Strings.h"
#include "frontend/Multiplayer_Game_Settings.h"
#include "frontend/Player_Colour_ARGB.h"
#include "core/Printable_Text.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"
#include "interface/Game_App.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"

#include <cstdio>

namespace {

constexpr int32_t CLIENT_LOBBY_NEAR = CPwWidget::EDGE_FROM_NEAR;
constexpr int32_t CLIENT_LOBBY_FAR = CPwWidget::EDGE_FROM_FAR;

constexpr const char *CLIENT_LOBBY_CHAT_EDIT_FONT = "fonts\\proportional\\20\\proportional - 20";
// Near-white: a control whose colour is exactly white takes the skin's
// default text colour instead.
constexpr uint32_t SHOWN_TEXT_COLOUR = 0xFFFEFEFEu;
constexpr uint32_t TRANSPARENT = 0x00000000u;
constexpr float NAME_COLUMN = 0.7f;
constexpr float CLIENT_LOBBY_READY_COLUMN = 0.3f;
constexpr int32_t CLIENT_LOBBY_LIST_SCROLL_BAR_WIDTH = 25;
constexpr uint8_t VICTORY_MANOR = 0;
constexpr uint8_t VICTORY_DESTROY_ENEMY = 1;

std::wstring Client_Lobby_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

// The id itself is the row data and nothing is pointed to; GetPlayerId casts it back. Ids are used
// because row numbers shift when a player leaves.
void *Client_Lobby_Row_Data(const int32_t playerId) {
  return reinterpret_cast<void *>(static_cast<intptr_t>(playerId));
}

// A control's four edges in its parent, each in its own mode.
struct Client_Lobby_Edges {
  // An edge in far mode counts back from the parent's right or bottom, so there the left edge has
  // the larger number: left 250 and right 180 make a control 70 pixels wide.
  int32_t left;
  int32_t leftMode;
  int32_t top;
  int32_t topMode;
  int32_t right;
  int32_t rightMode;
  int32_t bottom;
  int32_t bottomMode;
};

// Placed before it is added: a control such as the radio button sizes its
// parts by its own rectangle when it is created.
template <class Widget>
Widget *Client_Lobby_Add(CPwWidget &parent, Widget *widget, const char *name, const char *font,
                         const Client_Lobby_Edges &edges) {
  widget->SetName(name);
  // Pictures and the colour selector pass null and keep the font they have.
  if (font != nullptr) {
    widget->SetFont(font, true);
  }
  Place_Edges(*widget, edges.left, edges.leftMode, edges.top, edges.topMode, edges.right, edges.rightMode, edges.bottom,
              edges.bottomMode);
  widget->Show(true);
  parent.AddChild(widget);
  return widget;
}

CPwLabel *Add_Label(CPwWidget &parent, const char *name, const char *textKey, const Client_Lobby_Edges &edges) {
  CPwLabel *const label = Client_Lobby_Add(parent, new CPwLabel, name, Retail_fonts::morpheus_20, edges);
  // Without a key the label stays empty until its text is set later, as for the victory condition.
  if (textKey != nullptr) {
    label->text = Client_Lobby_Text(textKey);
  }
  return label;
}

CPwEditBox *Add_Shown_Value(CPwWidget &parent, const char *name, const Client_Lobby_Edges &edges) {
  CPwEditBox *const box = Client_Lobby_Add(parent, new CPwEditBox, name, Retail_fonts::morpheus_20, edges);
  // Disabled because the box only shows a value the host decides; the player is not to type in it.
  box->Enable(false);
  return box;
}

CPwBitmap *Add_Image(CPwWidget &parent, const char *name, const char *image, const Client_Lobby_Edges &edges) {
  CPwBitmap *const bitmap = Client_Lobby_Add(parent, new CPwBitmap, name, nullptr, edges);
  bitmap->SetImage(image);
  return bitmap;
}

}  // namespace

void CRetailMultiplayerClientLobby::CMessageEditBox::OnKeyDown(const uint32_t virtualKey, const uint32_t repeat) {
  // Return sends the line and never reaches the base class; other keys edit as usual.
  if (virtualKey != VK_RETURN) {
    CPwEditBox::OnKeyDown(virtualKey, repeat);
    return;
  }
  // The line is not shown here: the host relays it to everyone, this
  // player included, so every lobby shows the same lines in the same order.
  if (CDirectPlay8Client *const client = DirectPlay_Client()) {
    client->Send_Record(Network_App_Message::Encode_Lobby_Message(
        Lobby_Chat_Message{client->Local_Colour(), client->Local_Player_Name(), GetText()}));
  }
  // Also done without a client, in which case the line is dropped.
  Clear();
}

// The commands are members because the selector and the ready button are given their addresses.
CRetailMultiplayerClientLobby::CRetailMultiplayerClientLobby(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Client_Lobby_Text("MULTIPLAYER_GAME_CLIENT_LOBBY")),
      colourCommand(this, &CRetailMultiplayerClientLobby::On_Colour_Chosen, this),
      readyCommand(this, &CRetailMultiplayerClientLobby::On_Ready_Clicked, this) {}

void CRetailMultiplayerClientLobby::OnCreate() {
  // A second call would build the controls again and lose the pointers to the first set.
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  SetName("Client lobby");
  // A client has nothing to confirm here: the game starts when OnStartLoading is called.
  Show_OK_Button(false);

  chatPage = new CPwTabPageContent;
  chatPage->SetName("Chat page");
  settingsPage = new CPwTabPageContent;
  settingsPage->SetName("Game settings page");
  tabControl = new CPwTabCtrl;
  tabControl->SetFont(morpheus_20, true);
  tabControl->AddPage(chatPage, Client_Lobby_Text("NETWORK_CHAT"));
  tabControl->AddPage(settingsPage, Client_Lobby_Text("NETWORK_SETTINGS"));
  tabControl->Show(true);
  AddChild(tabControl);
  Place_Edges(*tabControl, 20, CLIENT_LOBBY_NEAR, 60, CLIENT_LOBBY_NEAR, 20, CLIENT_LOBBY_FAR, 60, CLIENT_LOBBY_FAR);

  // The two pages must exist before these calls, which fill them and set the control pointers used
  // below.
  Create_Chat_Page();
  Create_Settings_Page();

  SetSkin(Get_Game_Skin(), true);
  CPwSkin *const plainSkin = CPwSkinManager::Instance().FindSkin(CPwSkinWindows::ID);
  // Done after the window's own SetSkin, so that the plain skin is the last one these four
  // pictures receive. The map preview is not among them.
  for (CPwBitmap *const image : {maxUnitsImage, foodImage, woodImage, goldImage}) {
    image->SetSkin(plainSkin, false);
  }
}

void CRetailMultiplayerClientLobby::Create_Chat_Page() {
  CPwWidget &page = *chatPage;
  playersList =
      Client_Lobby_Add(page, new Retail_list_box, "Players list", proportional_15,
                       {15, CLIENT_LOBBY_NEAR, 15, CLIENT_LOBBY_NEAR, 270, CLIENT_LOBBY_FAR, 155, CLIENT_LOBBY_NEAR});
  // The first column holds the name, drawn in the player's colour, and the second the ready mark;
  // other methods address them as 0 and 1. The shares add up to the full width.
  playersList->AddColumn(L"", NAME_COLUMN);
  playersList->AddColumn(L"", CLIENT_LOBBY_READY_COLUMN);
  playersList->ShowHeaders(false);
  // Rows are only looked at, so neither selecting nor pointing at one may mark it.
  playersList->SetSelectionColour(TRANSPARENT);
  playersList->SetHoverColour(TRANSPARENT);
  playersList->SetScrollBarWidth(CLIENT_LOBBY_LIST_SCROLL_BAR_WIDTH);

  readyButton =
      Client_Lobby_Add(page, new CPwRadioButton, "Ready button", morpheus_20,
                       {160, CLIENT_LOBBY_FAR, 130, CLIENT_LOBBY_NEAR, 5, CLIENT_LOBBY_FAR, 155, CLIENT_LOBBY_NEAR});
  readyButton->SetText(Client_Lobby_Text("NETWORK_READY"));
  readyButton->AddCommand(PW_EVENT_CLICK, &readyCommand);

  chatList =
      Client_Lobby_Add(page, new CLobbyMsgList, "Chat message list", proportional_15,
                       {15, CLIENT_LOBBY_NEAR, 165, CLIENT_LOBBY_NEAR, 15, CLIENT_LOBBY_FAR, 245, CLIENT_LOBBY_NEAR});
  chatLabel = Add_Label(page, "Chat message label", "NETWORK_MESSAGE",
                        {15, CLIENT_LOBBY_NEAR, 260, CLIENT_LOBBY_NEAR, 105, CLIENT_LOBBY_FAR, 290, CLIENT_LOBBY_NEAR});
  // Starts right of the label's text.
  chatEditBox =
      Client_Lobby_Add(page, new CMessageEditBox, "Chat message editbox", CLIENT_LOBBY_CHAT_EDIT_FONT,
                       {125, CLIENT_LOBBY_NEAR, 260, CLIENT_LOBBY_NEAR, 15, CLIENT_LOBBY_FAR, 290, CLIENT_LOBBY_NEAR});
  // Keeps a typed line at least one unit below NETWORK_LOBBY_TEXT_UNITS, the limit for text in the
  // lobby record.
  chatEditBox->SetMaxLength(NETWORK_LOBBY_TEXT_UNITS - 1);

  colourSelector =
      Client_Lobby_Add(page, new CColourSelector, "Player colours", nullptr,
                       {250, CLIENT_LOBBY_FAR, 15, CLIENT_LOBBY_NEAR, 180, CLIENT_LOBBY_FAR, 155, CLIENT_LOBBY_NEAR});
  // Called once the selector has its rectangle and its parent.
  colourSelector->CreateItems();
  colourSelector->AddCommand(CColourSelector::EVENT_COLOUR_CLICKED, &colourCommand);
}

void CRetailMultiplayerClientLobby::Create_Settings_Page() {
  CPwWidget &page = *settingsPage;
  mapPreview =
      Client_Lobby_Add(page, new CPwBitmap, "Map preview bitmap", nullptr,
                       {10, CLIENT_LOBBY_NEAR, 10, CLIENT_LOBBY_NEAR, 160, CLIENT_LOBBY_NEAR, 150, CLIENT_LOBBY_NEAR});
  mapNameLabel =
      Add_Label(page, "Map name label", "NETWORK_MAP_NAME",
                {10, CLIENT_LOBBY_NEAR, 220, CLIENT_LOBBY_NEAR, 100, CLIENT_LOBBY_NEAR, 250, CLIENT_LOBBY_NEAR});
  mapNameBox =
      Add_Shown_Value(page, "Map filename label",
                      {20, CLIENT_LOBBY_NEAR, 250, CLIENT_LOBBY_NEAR, 260, CLIENT_LOBBY_NEAR, 280, CLIENT_LOBBY_NEAR});
  mapNameBox->SetMaxLength(NETWORK_MAP_NAME_UNITS - 1);
  mapNameBox->SetColour(SHOWN_TEXT_COLOUR, false);

  maxUnitsLabel =
      Add_Label(page, "Max units label", "NETWORK_MAX_UNITS",
                {150, CLIENT_LOBBY_FAR, 10, CLIENT_LOBBY_NEAR, 50, CLIENT_LOBBY_FAR, 40, CLIENT_LOBBY_NEAR});
  maxUnitsLabel->Enable(false);
  maxUnitsImage =
      Add_Image(page, "Max units bitmap", "Interface\\InGame\\Top Panel\\player1.tga",
                {166, CLIENT_LOBBY_FAR, 46, CLIENT_LOBBY_NEAR, 150, CLIENT_LOBBY_FAR, 79, CLIENT_LOBBY_NEAR});
  // This box and the three resource boxes share the same left and right edges, which makes one
  // column 105 pixels wide at the page's right side. Their pictures end 15 pixels before it.
  maxUnitsBox =
      Add_Shown_Value(page, "Max units box",
                      {135, CLIENT_LOBBY_FAR, 50, CLIENT_LOBBY_NEAR, 30, CLIENT_LOBBY_FAR, 75, CLIENT_LOBBY_NEAR});

  // Wider than the column under it, and ending where the column ends.
  startResourcesLabel =
      Add_Label(page, "Start resources label", "NETWORK_START_RESOURCES",
                {260, CLIENT_LOBBY_FAR, 125, CLIENT_LOBBY_NEAR, 30, CLIENT_LOBBY_FAR, 155, CLIENT_LOBBY_NEAR});
  startResourcesLabel->horizontalAlignment = CPwLabel::ALIGN_RIGHT;
  foodImage = Add_Image(page, "Food bitmap", "interface\\ingame\\info panel\\chicken.tga",
                        {165, CLIENT_LOBBY_FAR, 167, CLIENT_LOBBY_NEAR, 150, CLIENT_LOBBY_FAR, 187, CLIENT_LOBBY_NEAR});
  foodBox =
      Add_Shown_Value(page, "Food label",
                      {135, CLIENT_LOBBY_FAR, 165, CLIENT_LOBBY_NEAR, 30, CLIENT_LOBBY_FAR, 190, CLIENT_LOBBY_NEAR});
  woodImage = Add_Image(page, "Wood bitmap", "interface\\ingame\\info panel\\tree.tga",
                        {165, CLIENT_LOBBY_FAR, 202, CLIENT_LOBBY_NEAR, 150, CLIENT_LOBBY_FAR, 222, CLIENT_LOBBY_NEAR});
  woodBox =
      Add_Shown_Value(page, "Wood label",
                      {135, CLIENT_LOBBY_FAR, 200, CLIENT_LOBBY_NEAR, 30, CLIENT_LOBBY_FAR, 225, CLIENT_LOBBY_NEAR});
  goldImage = Add_Image(page, "Gold bitmap", "interface\\ingame\\info panel\\coin.tga",
                        {165, CLIENT_LOBBY_FAR, 237, CLIENT_LOBBY_NEAR, 150, CLIENT_LOBBY_FAR, 257, CLIENT_LOBBY_NEAR});
  goldBox =
      Add_Shown_Value(page, "Gold label",
                      {135, CLIENT_LOBBY_FAR, 235, CLIENT_LOBBY_NEAR, 30, CLIENT_LOBBY_FAR, 260, CLIENT_LOBBY_NEAR});

  victoryLabel =
      Add_Label(page, "Victory condition label", "NETWORK_VICTORY_COND",
                {180, CLIENT_LOBBY_NEAR, 10, CLIENT_LOBBY_NEAR, 260, CLIENT_LOBBY_NEAR, 40, CLIENT_LOBBY_NEAR});
  // Made without a text; OnSettingsReceived fills it in when the host's settings arrive.
  victoryText =
      Add_Label(page, "Victory cond label", nullptr,
                {190, CLIENT_LOBBY_NEAR, 50, CLIENT_LOBBY_NEAR, 270, CLIENT_LOBBY_NEAR, 75, CLIENT_LOBBY_NEAR});
  victoryText->SetColour(SHOWN_TEXT_COLOUR, false);
}

void CRetailMultiplayerClientLobby::OnDestroy() {
  // The page controls are made in OnCreate, so before that there is nothing to destroy.
  if (IsCreated()) {
    // The list holds the addresses of the members, so that Destroy_Widget works on the members
    // themselves and not on copies of the pointers.
    for (CPwEditBox **box : {&foodBox, &woodBox, &goldBox, &maxUnitsBox, &mapNameBox}) {
      Destroy_Widget(*box);
    }
    for (CPwBitmap **image : {&foodImage, &woodImage, &goldImage, &maxUnitsImage, &mapPreview}) {
      Destroy_Widget(*image);
    }
    for (CPwLabel **label :
         {&chatLabel, &startResourcesLabel, &victoryLabel, &victoryText, &maxUnitsLabel, &mapNameLabel}) {
      Destroy_Widget(*label);
    }
    Destroy_Widget(playersList);
    Destroy_Widget(chatList);
    Destroy_Widget(chatEditBox);
    Destroy_Widget(readyButton);
    Destroy_Widget(colourSelector);
    // The pages go after the controls on them, and the tab control after its pages.
    Destroy_Widget(chatPage);
    Destroy_Widget(settingsPage);
    Destroy_Widget(tabControl);
  }
  Retail_menu_window::OnDestroy();
}

int32_t CRetailMultiplayerClientLobby::OK() { return 0; }

void CRetailMultiplayerClientLobby::Cancel() {
  // A player started to join one game has no menu to return to, so leaving the lobby also ends the
  // program. Otherwise only the client is deleted.
  if (Process_Command_Line().join) {
    if (Game_App *const app = Game_App::Instance()) {
      app->PostAppMessage(Game_App::APP_END_GAME_AND_QUIT, 0, 0);
    }
  }
  Delete_DirectPlay_Client();
}

// Empties what belongs to one session, so that the next host's lobby starts without old players,
// chat or colours. The checks allow a call before the window is created. The settings and map
// boxes keep their contents until new values arrive.
void CRetailMultiplayerClientLobby::Reset() {
  if (colourSelector != nullptr) {
    colourSelector->ClearAll();
  }
  if (chatEditBox != nullptr) {
    chatEditBox->Clear();
  }
  if (chatList != nullptr) {
    chatList->Clear();
  }
  if (playersList != nullptr) {
    playersList->DeleteAllRows();
  }
  if (readyButton != nullptr) {
    readyButton->SetChecked(false);
  }
}

int32_t CRetailMultiplayerClientLobby::GetPlayerCount() const {
  return playersList != nullptr ? playersList->GetRowCount() : 0;
}

int32_t CRetailMultiplayerClientLobby::GetPlayerId(const int32_t row) const {
  // -1 stands for no such row and also for the time before the list exists.
  if (playersList == nullptr || row < 0 || row >= playersList->GetRowCount()) {
    return -1;
  }
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(playersList->GetItemData(row)));
}

const wchar_t *CRetailMultiplayerClientLobby::GetPlayerName(const int32_t row) const {
  if (playersList == nullptr) {
    return nullptr;
  }
  // The pointer returned leads into the list's own text, so it must not be kept beyond a change to
  // the rows.
  const std::wstring *const name = playersList->GetItemText(row, 0);
  return name != nullptr ? name->c_str() : nullptr;
}

uint32_t CRetailMultiplayerClientLobby::GetPlayerColour(const int32_t row) const {
  return playersList != nullptr ? playersList->GetItemColour(row, 0) : NO_COLOUR_ARGB;
}

// A linear search by id. Before the list exists the count is 0 and the result -1, so a caller that
// gets a row of 0 or more may use playersList without checking it.
int32_t CRetailMultiplayerClientLobby::Find_Row(const int32_t playerId) const {
  const int32_t rows = GetPlayerCount();
  for (int32_t row = 0; row < rows; ++row) {
    if (GetPlayerId(row) == playerId) {
      return row;
    }
  }
  return -1;
}

void CRetailMultiplayerClientLobby::Set_Row_Colour(const int32_t playerId, const int32_t colour) {
  const int32_t row = Find_Row(playerId);
  if (row >= 0) {
    // The colour arrives as a player colour number and is turned into the ARGB value drawn for the
    // name.
    playersList->SetItemColour(row, 0, Player_Name_ARGB(colour));
  }
}

void CRetailMultiplayerClientLobby::OnPlayerAdded(const int32_t playerId, const std::wstring &name) {
  // An id that is already listed is ignored, which keeps one row per player and the name first
  // given.
  if (playersList == nullptr || Find_Row(playerId) >= 0) {
    return;
  }
  playersList->AddRow(name, Client_Lobby_Row_Data(playerId));
  std::printf("lobby player %d \"%s\"\n", playerId, Printable_Utf8(name).c_str());
  // Flushed at once, so that a program reading this output through a pipe sees the line without
  // waiting for the buffer to fill.
  std::fflush(stdout);
}

void CRetailMultiplayerClientLobby::OnPlayerRemoved(const int32_t playerId) {
  // An id that is not listed is ignored. Deleting the row leaves the player's colour marked in the
  // selector; that mark changes only through OnColourFreed or Reset.
  const int32_t row = Find_Row(playerId);
  if (row < 0) {
    return;
  }
  playersList->DeleteRow(row);
  std::printf("lobby left %d\n", playerId);
  std::fflush(stdout);
}

void CRetailMultiplayerClientLobby::OnColourReserved(const int32_t playerId, const int32_t colour) {
  // A player listed without a colour arrives as -1: nothing to mark.
  if (colour == -1 || colourSelector == nullptr) {
    return;
  }
  // The number comes from the network, so it is checked before the selector or the row uses it.
  if (!CColourSelector::Is_Colour(colour)) {
    Diagnostic_Trace("The host reserved colour %d, which is no player colour, for player %d\n", colour, playerId);
    return;
  }
  const CDirectPlay8Client *const client = DirectPlay_Client();
  // The second argument tells whether the colour is this player's own. Without a client it is
  // false, and the colour is marked as somebody else's.
  colourSelector->MarkTaken(colour, client != nullptr && playerId == client->Local_Player_Id());
  Set_Row_Colour(playerId, colour);
}

void CRetailMultiplayerClientLobby::OnColourFreed(const int32_t playerId, const int32_t colour) {
  if (colourSelector == nullptr) {
    return;
  }
  if (!CColourSelector::Is_Colour(colour)) {
    Diagnostic_Trace("The host freed colour %d, which is no player colour, of player %d\n", colour, playerId);
    return;
  }
  colourSelector->MarkFree(colour);
  Set_Row_Colour(playerId, colour);
}

void CRetailMultiplayerClientLobby::OnLobbyMessage(const std::wstring &sender, const std::wstring &text,
                                                   const int32_t colour) {
  // Lines that come in before the chat list exists are dropped.
  if (chatList != nullptr) {
    chatList->AddMessage(sender, text, colour);
  }
}

void CRetailMultiplayerClientLobby::OnReadyChanged(const int32_t playerId, const int32_t ready) {
  const int32_t row = Find_Row(playerId);
  if (row >= 0) {
    // Only 1 shows the mark; other values clear the column.
    playersList->SetItemText(row, 1, ready == 1 ? Client_Lobby_Text("NETWORK_READY") : std::wstring());
  }
}

void CRetailMultiplayerClientLobby::OnStartLoading() {
  // From here the game's own handlers follow the session: a connection
  // that ends while loading or playing is theirs to tell, not the lobby's.
  if (CDirectPlay8Client *const client = DirectPlay_Client()) {
    client->Set_Lobby_Listener(nullptr);
  }
  // The first pop takes the lobby off the menu stack, the second the screen under it.
  front_end_pop_menu(*Get_Front_End());
  front_end_pop_menu(*Get_Front_End());
  if (Game_App *const app = Game_App::Instance()) {
    // The message carries this window's address and is handled later, so the object has to live on
    // past the two pops.
    app->PostAppMessage(Game_App::APP_JOIN_NETWORK_GAME, reinterpret_cast<uintptr_t>(this), 0);
  }
}

void CRetailMultiplayerClientLobby::OnConnectionEnded(const platform::Net_Result reason) {
  // The box below needs a visible pointer to be answered with the mouse.
  if (Game_interface *const engine = Get_Front_End()->Get_Engine()) {
    engine->Show_Cursor_Sprites();
  }
  // A host that closes the session, or drops this player, closes the
  // connection; anything else broke it.
  const char *const textKey = reason == platform::Net_Result::Connection_Closed
                                  ? "NETWORK_CONNECTION_WAS_TERMINATED_BY_THE_SERVER"
                                  : "NETWORK_CONNECTION_TO_THE_SERVER_HAS_BEEN_LOST";
  // Told from inside the client's pump: the box's loop must not run the
  // per-frame step, which would pump the client again from within itself.
  PwMessageBox(Client_Lobby_Text("NETWORK_NETWORK_CLIENT"), Client_Lobby_Text(textKey), PW_MESSAGE_BOX_OK, false);
  if (CDirectPlay8Client *const client = DirectPlay_Client()) {
    // The client is closed but not deleted, unlike in Cancel.
    client->Close();
  }
  // The host browser also sends here a connection that ends before the
  // lobby was opened: then the browser is on top and stays.
  const std::vector<CPwWindow *> &stack = Get_Front_End()->Get_Menu_Stack();
  if (!stack.empty() && stack.back() == this) {
    Close_Menu();
  }
}

void CRetailMultiplayerClientLobby::OnSettingsReceived(const int32_t maximumUnits, const int32_t food,
                                                       const int32_t wood, const int32_t gold,
                                                       const uint8_t victoryCondition) {
  // Settings that come in before the window exists are dropped; afterwards the boxes can be used
  // without further checks.
  if (!IsCreated()) {
    return;
  }
  maxUnitsBox->SetText(std::to_wstring(maximumUnits));
  foodBox->SetText(std::to_wstring(food));
  woodBox->SetText(std::to_wstring(wood));
  goldBox->SetText(std::to_wstring(gold));
  // The host keeps 1 for the manor condition; the game window asks before
  // a manor is deleted by that same flag on every machine.
  if (victoryCondition == VICTORY_MANOR) {
    Multiplayer_Game_Settings::Current().manorVictory = 1;
    victoryText->text = Client_Lobby_Text("NETWORK_VIC_MANOR");
  } else if (victoryCondition == VICTORY_DESTROY_ENEMY) {
    Multiplayer_Game_Settings::Current().manorVictory = 0;
    victoryText->text = Client_Lobby_Text("NETWORK_VIC_DESTROY_ENEMY");
  }
}

void CRetailMultiplayerClientLobby::OnMapInfo(const std::string &fileName, const std::wstring &displayName) {
  // As with the settings, a map named before the window exists is dropped.
  if (!IsCreated()) {
    return;
  }
  mapPreview->SetImage(fileName.c_str());
  mapNameBox->SetText(displayName);
}

int32_t CRetailMultiplayerClientLobby::On_Colour_Chosen(CPwWidget *const sender) {
  CDirectPlay8Client *const client = DirectPlay_Client();
  if (sender == nullptr || client == nullptr) {
    return 1;
  }
  // The control that was clicked carries its colour number as its id.
  const int32_t colour = sender->GetId();
  client->Send_Record(Network_App_Message::Encode_Player_Value(
      NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{client->Local_Player_Id(), colour}));
  // Set at once without waiting for the host, and used for the player's next chat lines. The
  // selector's marks and the row's colour wait for OnColourReserved.
  client->Set_Local_Colour(colour);
  return 1;
}

int32_t CRetailMultiplayerClientLobby::On_Ready_Clicked(CPwWidget *) {
  // The button has already changed when its click command runs, so this is the new state.
  const bool ready = readyButton->IsChecked();
  if (ready && !colourSelector->HasOwnColour()) {
    // This runs from a click and not from the client's pump, so the box may keep the per-frame
    // step going, which OnConnectionEnded must prevent.
    PwMessageBox(L"", Client_Lobby_Text("NETWORK_YOU_MUST_SELECT_A_COLOUR_BEFORE_YOU_CAN_SELECT_READY"),
                 PW_MESSAGE_BOX_OK, true);
    // Takes the tick back, and the return below keeps the host from hearing of it.
    readyButton->SetChecked(false);
    return 1;
  }
  if (CDirectPlay8Client *const client = DirectPlay_Client()) {
    // Sends 1 for ready and 0 for not ready. The player's own row is not touched here; only
    // OnReadyChanged writes that column.
    client->Send_Record(Network_App_Message::Encode_Player_Value(
        NETWORK_MSGID_PLAYER_READY_CHANGED, Player_Value_Message{client->Local_Player_Id(), ready ? 1 : 0}));
  }
  return 1;
}
