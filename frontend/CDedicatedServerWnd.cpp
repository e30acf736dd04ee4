/*
 * Builds a list and two buttons once, then keeps the list in step with the session that
 * DirectPlay_Server returns. Fill_Player_List rebuilds the rows and stores each player's id as row
 * data; Draw, OnPlayerRemoved and Kick_Selected_Player read that id back to find the player behind
 * a row. A kick changes no row itself, as the row goes in OnPlayerRemoved. The session is fetched
 * again at each use and may be null, and the methods that use the list also allow for its absence.
 */
#include "frontend/CDedicatedServerWnd.h"

#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/Widget_Edges.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/DirectPlay_Objects.h"
#include "frontend/Language_Strings.h"
#include "frontend/Player_Row_Colour.h"
#include "interface/Game_App.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwListBox.h"

#include <cstdio>
#include <string>

namespace {

constexpr int32_t DEDICATED_NEAR = CPwWidget::EDGE_FROM_NEAR;
constexpr int32_t DEDICATED_FAR = CPwWidget::EDGE_FROM_FAR;
constexpr int32_t CENTRE = CPwWidget::EDGE_FROM_CENTRE;

// The list, in pixels from the window's edges; the bottom leaves room for
// the buttons.
constexpr int32_t DEDICATED_LIST_SIDE = 25;
constexpr int32_t DEDICATED_LIST_TOP = 80;
constexpr int32_t DEDICATED_LIST_BOTTOM = 120;
constexpr float DEDICATED_NAME_WIDTH = 0.7f;
// The column widths are shares of the list that add up to 1: 0.7 for the name and 0.3 for the
// latency.
constexpr float LATENCY_WIDTH = 0.3f;
constexpr int32_t LATENCY_COLUMN = 1;

// The kick button, above the bottom-right corner.
constexpr int32_t KICK_LEFT = 130;
// Top and bottom are both measured up from the bottom edge, so the larger number is the top: 100
// and 75 give a button 25 pixels high, 20 pixels below a list that ends at 120.
constexpr int32_t KICK_TOP = 100;
constexpr int32_t KICK_RIGHT = 25;
constexpr int32_t KICK_BOTTOM = 75;

// The shutdown button, near the bottom's middle.
constexpr int32_t SHUTDOWN_LEFT = -80;
// Left and right are offsets from the centre: -80 to 55 makes the button 135 pixels wide, with its
// middle 12.5 pixels left of the window's.
constexpr int32_t SHUTDOWN_RIGHT = 55;
constexpr int32_t SHUTDOWN_TOP = 60;
constexpr int32_t SHUTDOWN_BOTTOM = 25;

// The host's own entry in the session: it has no connection to measure.
constexpr int32_t HOST_PLAYER_ID = 0;

// The id itself is stored in the pointer's bits. Nothing is allocated, so nothing has to be freed
// with the row, and the pointer must never be dereferenced.
void *Dedicated_Row_Data(const int32_t playerId) { return reinterpret_cast<void *>(static_cast<intptr_t>(playerId)); }

int32_t Dedicated_Row_Player(const void *const data) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(data)); }

void End_Game() {
  if (Game_App *const app = Game_App::Instance()) {
    app->PostAppMessage(Game_App::APP_END_GAME, 0, 0);
  }
}

CPwButton *Dedicated_Make_Button(const char *name, const char *captionKey, const char *font, CPwCommand *command) {
  CPwButton *const button = new CPwButton;
  button->SetName(name);
  button->SetText(Language_Strings().LookupNarrow(captionKey));
  button->SetFont(font, false);
  // The command is a member of the window and only its address is passed, so the button must be
  // destroyed before the window's members are.
  button->AddCommand(PW_EVENT_CLICK, command);
  button->Show(true);
  return button;
}

}  // namespace

CDedicatedServerWnd::CDedicatedServerWnd(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("DEDICATE_SERVER_WINDOW")),
      kickCommand(this, &CDedicatedServerWnd::Kick_Selected_Player, this),
      shutdownCommand(this, &CDedicatedServerWnd::Shut_Down, this) {}

void CDedicatedServerWnd::OnCreate() {
  // A second call must do nothing, or it would make a second set of widgets and overwrite the
  // pointers to the first.
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  Show_OK_Button(false);
  Show_Cancel_Button(false);

  playerList = new CPwListBox;
  playerList->SetName(PLAYER_LIST_NAME);
  playerList->SetFont(morpheus_15, false);
  Place_Edges(*playerList, DEDICATED_LIST_SIDE, DEDICATED_NEAR, DEDICATED_LIST_TOP, DEDICATED_NEAR, DEDICATED_LIST_SIDE,
              DEDICATED_FAR, DEDICATED_LIST_BOTTOM, DEDICATED_FAR);
  playerList->ShowScrollBar(false);
  playerList->AddColumn(L"", DEDICATED_NAME_WIDTH);
  playerList->AddColumn(L"", LATENCY_WIDTH);
  playerList->Show(true);

  kickButton = Dedicated_Make_Button(KICK_BUTTON_NAME, "NETWORK_KICK_PLAYER", morpheus_15, &kickCommand);
  Place_Edges(*kickButton, KICK_LEFT, DEDICATED_FAR, KICK_TOP, DEDICATED_FAR, KICK_RIGHT, DEDICATED_FAR, KICK_BOTTOM,
              DEDICATED_FAR);

  shutdownButton = Dedicated_Make_Button(SHUTDOWN_BUTTON_NAME, "CHAT_WINDOW_CLOSE", morpheus_20, &shutdownCommand);
  Place_Edges(*shutdownButton, SHUTDOWN_LEFT, CENTRE, SHUTDOWN_TOP, DEDICATED_FAR, SHUTDOWN_RIGHT, CENTRE,
              SHUTDOWN_BOTTOM, DEDICATED_FAR);

  AddChild(playerList);
  AddChild(kickButton);
  AddChild(shutdownButton);
  SetSkin(Get_Game_Skin(), true);
}

void CDedicatedServerWnd::OnDestroy() {
  Destroy_Widget(playerList);
  Destroy_Widget(kickButton);
  Destroy_Widget(shutdownButton);
  Retail_menu_window::OnDestroy();
}

// Latencies are refreshed as part of drawing, so they are as recent as the last frame drawn. A row
// whose player has no connection info keeps the text it had.
void CDedicatedServerWnd::Draw(Draw_context &context) {
  CDirectPlay8Server *const server = DirectPlay_Server();
  if (playerList != nullptr) {
    for (int32_t row = 0; row < playerList->GetRowCount(); ++row) {
      const int32_t playerId = Dedicated_Row_Player(playerList->GetItemData(row));
      if (playerId == HOST_PLAYER_ID) {
        playerList->SetItemText(row, LATENCY_COLUMN, L"0");
      } else if (server != nullptr) {
        if (const DirectPlay_Connection_Info *const info = server->Connection_Info(playerId)) {
          playerList->SetItemText(row, LATENCY_COLUMN, std::to_wstring(info->roundTripLatencyMilliseconds));
        }
      }
    }
  }
  Retail_menu_window::Draw(context);
}

void CDedicatedServerWnd::Cancel() {
  End_Game();
  // Outside a modal loop the innermost loop is the program's own.
  CPwApplication &application = CPwApplication::Instance();
  if (!application.GetModalList().empty()) {
    application.EndModal();
  }
}

void CDedicatedServerWnd::Fill_Player_List() {
  if (playerList == nullptr) {
    return;
  }
  // The list outlives the games: the players of an earlier one are gone.
  playerList->DeleteAllRows();
  if (CDirectPlay8Server *const server = DirectPlay_Server()) {
    // A dedicated server has one entry more than Player_Count, the host's own: a count of 3 gives
    // indexes 0 to 3.
    const int32_t entries = server->Player_Count() + (server->Is_Dedicated() ? 1 : 0);
    for (int32_t index = 0; index < entries; ++index) {
      const DirectPlay_Player_Record *const player = server->Player_At(index);
      // The first missing record ends the fill; later indexes are not tried.
      if (player == nullptr) {
        break;
      }
      const int32_t row = playerList->AddRow(player->name, Dedicated_Row_Data(player->playerId));
      playerList->SetItemColour(row, 0, Player_Row_Colour(player->colour));
    }
  }
  // The number printed is the row count, so it includes the host's own entry if that has a row,
  // and it is 0 without a session.
  std::printf("dedicated %d players\n", playerList->GetRowCount());
  std::fflush(stdout);
}

void CDedicatedServerWnd::OnPlayerRemoved(const int32_t playerId) {
  if (playerList == nullptr) {
    return;
  }
  for (int32_t row = 0; row < playerList->GetRowCount(); ++row) {
    if (Dedicated_Row_Player(playerList->GetItemData(row)) == playerId) {
      playerList->DeleteRow(row);
      // The search must stop here: the rows below have moved up by one, and going on would skip
      // the row that took this place.
      return;
    }
  }
}

int32_t CDedicatedServerWnd::Kick_Selected_Player(CPwWidget *) {
  if (playerList == nullptr) {
    return 1;
  }
  const int32_t row = playerList->GetSelection();
  CDirectPlay8Server *const server = DirectPlay_Server();
  // A negative row means that nothing is selected. In that case, or without a session, the click
  // has no effect.
  if (row >= 0 && row < playerList->GetRowCount() && server != nullptr) {
    // The session refuses to remove the host's own entry.
    server->Kick_Player(Dedicated_Row_Player(playerList->GetItemData(row)));
  }
  return 1;
}

int32_t CDedicatedServerWnd::Shut_Down(CPwWidget *sender) {
  Close(sender);
  // The end of the game is only posted, so this method returns before the application acts on it.
  End_Game();
  return 1;
}
