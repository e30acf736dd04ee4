#include "interface/Game.h"

#include "PelmWindows/CPwButton.h"
#include "clientserver/Client.h"
#include "core/CStringTable.h"
#include "interface/CDiplomacyWnd.h"
#include "interface/CDiplomaticReportWnd.h"
#include "interface/CInGamePanelWnd.h"
#include "interface/CTributesWnd.h"
#include "interface/Game_App.h"
#include "players/Client_Player.h"
#include "players/Player_Window_News.h"

namespace {

bool Is_Local(const Client_Player &player) { return CInGamePanelWnd::Local_Player() == &player; }

// The game window's windows hear the players' news while it exists.
class Game_Window_News : public Player_Window_News {
 public:
  void Diplomatic_Status_Changed(Client_Player &from, Client_Player &to, int32_t) override {
    Game *const game = Game::Instance();
    if (game == nullptr) {
      return;
    }
    if (CDiplomaticReportWnd *const report = game->Report_Window()) {
      report->Mark_Changed();
    }
    Client_Player *const other = Is_Local(from) ? &to : Is_Local(to) ? &from : nullptr;
    if (other == nullptr) {
      return;
    }
    if (CDiplomacyWnd *const diplomacy = game->Diplomacy_Window()) {
      diplomacy->Add_Pending_Offer(other);
    }
    if (Is_Local(to)) {
      if (CPwButton *const button = game->Diplomacy_Button()) {
        button->SetFlashing(true);
      }
    }
  }
  void Diplomatic_Offer_Changed(Client_Player &from, Client_Player &to) override {
    Game *const game = Game::Instance();
    Client_Player *const other = Is_Local(from) ? &to : Is_Local(to) ? &from : nullptr;
    if (game != nullptr && other != nullptr && game->Diplomacy_Window() != nullptr) {
      game->Diplomacy_Window()->Add_Pending_Offer(other);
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
      game->Request_Load_Window();
    }
  }
  void Player_Destroyed(Client_Player &) override {
    Game *const game = Game::Instance();
    if (game == nullptr) {
      return;
    }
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
};

Game_Window_News news;

template <class Window>
Window *Make_Panel_Window(CPwWidget &game) {
  Window *const window = new Window;
  window->SetMovable(false);
  game.CPwWidget::AddChild(window);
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
  if (Player_Window_News::Installed() == &news) {
    Player_Window_News::Install(nullptr);
  }
  openWindow = nullptr;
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
  loadWindowRequested = false;
  if (Game_App *const host = Game_App::Instance()) {
    host->Run_In_Game_Load_Window();
  }
}
