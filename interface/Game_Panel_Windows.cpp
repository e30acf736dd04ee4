/*
 * Builds the diplomatic report, diplomacy and tributes windows as centred children of the game
 * window, and keeps track in openWindow of the one in-game window that is open. A listener,
 * installed while the three windows exist, turns news about players into window updates, flashing
 * buttons, a trumpet call and coloured message lines. Opening a window hides the scripts' text
 * windows, and closing it brings them back. The load window takes another path: it is requested
 * first and run later from a flag.
 */
#include "interface/Game.h"

#include "PelmWindows/CPwButton.h"
#include "clientserver/Client.h"
#include "clientserver/DirectPlay_Objects.h"
#include "core/CStringTable.h"
#include "core/Text_Encoding.h"
#include "interface/CDiplomacyWnd.h"
#include "interface/CDiplomaticReportWnd.h"
#include "interface/CInGamePanelWnd.h"
#include "interface/CTributesWnd.h"
#include "interface/Game_App.h"
#include "interface/Trumpet_Call.h"
#include "players/Client_Player.h"
#include "players/Player_Window_News.h"
#include "players/Schematic_Overlay.h"

namespace {

bool Is_Local(const Client_Player &player) { return CInGamePanelWnd::Local_Player() == &player; }

bool Is_Network_Game() { return DirectPlay_Server() != nullptr || DirectPlay_Client() != nullptr; }

// Draws the player's eye to the button's window.
void Alert(CPwButton *const button) {
  // The call sounds even when there is no button to flash.
  if (button != nullptr) {
    button->SetFlashing(true);
  }
  Play_Trumpet_Call();
}

// Diplomacy news in a network game: the line whose key is the prefix and the
// status's ladder name, in the colour of the player whose replica heard it.
void Network_Line(Game &game, const Client_Player &player, const std::wstring &key) {
  if (Is_Network_Game()) {
    game.Add_Message_Line_Colour(Controller_Colour(player), Global_String_Table().Lookup(key));
  }
}

// The string table needs a key for each prefix joined with each stance name, so a renamed stance
// needs its keys renamed too.
std::wstring Status_Key(const wchar_t *const prefix, const int32_t status) {
  return prefix + Utf8_To_Wide(CDiplomacyWnd::Stance_Name(status));
}

// The game window's windows hear the players' news while it exists. `from`
// is the replica the server told; the local player is either side or none.
class Game_Window_News : public Player_Window_News {
 public:
  void Diplomatic_Status_Changed(Client_Player &from, Client_Player &to, const int32_t status) override {
    Game *const game = Game::Instance();
    if (game == nullptr) {
      return;
    }
    // The report is marked whoever the two players are; the branches below differ only in how the
    // local player is told.
    if (CDiplomaticReportWnd *const report = game->Report_Window()) {
      report->Mark_Changed();
    }
    if (Is_Local(from)) {
      // The local player's own change is noted without an alert, since it is no news to them.
      Remember(*game, to);
    } else if (Is_Local(to)) {
      Remember(*game, from);
      Alert(game->Diplomacy_Button());
      // Changes between two other players are announced only while the global diplomacy button is
      // enabled.
      Network_Line(*game, from, Status_Key(L"Diplomatic_Change_Received_", status));
    } else if (CPwButton *const report = game->Global_Diplomacy_Button(); report != nullptr && report->IsEnabled()) {
      Alert(report);
      Network_Line(*game, from, Status_Key(L"Diplomatic_Change_Global_", status));
    }
  }
  // The offer is already kept in (or gone from) `from`.
  void Diplomatic_Offer_Changed(Client_Player &from, Client_Player &to) override {
    Game *const game = Game::Instance();
    if (game == nullptr) {
      return;
    }
    if (Is_Local(from)) {
      Remember(*game, to);
    } else if (Is_Local(to)) {
      Remember(*game, from);
      Alert(game->Diplomacy_Button());
      // Reads the offer back from the sender: -1 means it was withdrawn and gives the cancelled
      // line, while another value gives the line for that stance.
      const int32_t offer = from.Get_Diplomatic_Offer(&to);
      Network_Line(*game, from,
                   offer == NO_OFFER ? L"Diplomatic_Offer_Cancelled" : Status_Key(L"Diplomatic_Offer_Received_", offer));
    }
  }
  void Tribute_Received(Client_Player &receiver) override {
    Game *const game = Game::Instance();
    if (game != nullptr && Is_Local(receiver)) {
      game->Add_Message_Line(Global_String_Table().Lookup(L"Tribute_Received"));
    }
  }
  void Load_Window_Requested() override {
    if (Game *const game = Game::Instance()) {
      // Only asks for the window; Run_Requested_Load_Window opens it, outside this callback.
      game->Request_Load_Window();
    }
  }
  // The same way out as the in-game menu's: the application ends the game
  // and shows the front end again.
  void Exit_To_Main_Menu_Requested() override {
    if (Game_App *const host = Game_App::Instance()) {
      host->PostAppMessage(Game_App::APP_END_GAME, 0, 0);
    }
  }
  void Player_Destroyed(Client_Player &) override {
    Game *const game = Game::Instance();
    if (game == nullptr) {
      return;
    }
    // The windows are tested one by one, since news may arrive while some of them do not exist.
    if (CDiplomacyWnd *const diplomacy = game->Diplomacy_Window()) {
      diplomacy->On_Players_Changed();
    }
    if (CDiplomaticReportWnd *const report = game->Report_Window()) {
      report->On_Players_Changed();
    }
    if (CTributesWnd *const tributes = game->Tributes_Window()) {
      tributes->On_Players_Changed();
    }
  }

 private:
  static constexpr int32_t NO_OFFER = -1;

  static void Remember(Game &game, Client_Player &other) {
    if (CDiplomacyWnd *const diplomacy = game.Diplomacy_Window()) {
      diplomacy->Add_Pending_Offer(&other);
    }
  }
};

// Installed by address, so it has to live as long as the installation; being static, it does.
Game_Window_News news;

template <class Window>
Window *Make_Panel_Window(CPwWidget &game) {
  Window *const window = new Window;
  window->SetMovable(false);
  game.CPwWidget::AddChild(window);
  // Edges are measured from the parent's centre, so equal negative and positive halves keep the
  // window centred at any screen size.
  window->SetLeft(-CInGamePanelWnd::HALF_WIDTH, CPwWidget::EDGE_FROM_CENTRE);
  window->SetTop(-CInGamePanelWnd::HALF_HEIGHT, CPwWidget::EDGE_FROM_CENTRE);
  window->SetRight(CInGamePanelWnd::HALF_WIDTH, CPwWidget::EDGE_FROM_CENTRE);
  window->SetBottom(CInGamePanelWnd::HALF_HEIGHT, CPwWidget::EDGE_FROM_CENTRE);
  return window;
}

}  // namespace

void Game::Create_Panel_Windows() {
  openWindow = nullptr;
  reportWindow = Make_Panel_Window<CDiplomaticReportWnd>(*this);
  diplomacyWindow = Make_Panel_Window<CDiplomacyWnd>(*this);
  tributesWindow = Make_Panel_Window<CTributesWnd>(*this);
  Player_Window_News::Install(&news);
}

void Game::Destroy_Panel_Windows() {
  // Withdraws the listener only if it is still this one, so a listener installed since by other
  // code stays in place.
  if (Player_Window_News::Installed() == &news) {
    Player_Window_News::Install(nullptr);
  }
  openWindow = nullptr;
  // Takes the member by reference and clears it before Destroy, so code that runs during the
  // destruction finds null and not a dying window.
  const auto destroy = [](auto *&window) {
    if (window != nullptr) {
      auto *const ending = window;
      window = nullptr;
      ending->Destroy();
    }
  };
  destroy(reportWindow);
  destroy(diplomacyWindow);
  destroy(tributesWindow);
}

void Game::Open_In_Game_Window(CPwButton *const button, CPwWindow *const window) {
  // The flashing stops even if there is no window to open.
  if (button != nullptr) {
    button->SetFlashing(false);
  }
  if (window == nullptr) {
    return;
  }
  // The scripts' text windows step aside while an in-game window is open.
  if (openWindow != nullptr) {
    openWindow->Show(false);
  } else if (Client *const client = Client::Instance()) {
    client->Hide_Popup_Windows();
  }
  End_Placement_Preview();
  window->Show(true);
  openWindow = window;
}

// The only step here that shows the text windows again, so an open window should be closed through
// it and not merely hidden.
void Game::Close_Current_Window() {
  if (openWindow == nullptr) {
    return;
  }
  CPwWindow *const closing = openWindow;
  openWindow = nullptr;
  closing->Show(false);
  if (Client *const client = Client::Instance()) {
    client->Show_Popup_Windows();
  }
}

void Game::Run_Requested_Load_Window() {
  if (!loadWindowRequested) {
    return;
  }
  // Cleared before the window runs, so one request opens it once, even if this method is reached
  // again meanwhile. Without an application the request is dropped.
  loadWindowRequested = false;
  if (Game_App *const host = Game_App::Instance()) {
    host->Run_In_Game_Load_Window();
  }
}
