#include "interface/Game.h"

#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "clientserver/Client.h"
#include "clientserver/Game_Message_Type.h"
#include "interface/CDiplomacyWnd.h"
#include "interface/CDiplomaticReportWnd.h"
#include "interface/CTributesWnd.h"
#include "interface/Game_App.h"
#include "interface/Mission_Objectives_Window.h"
#include "players/Client_Player.h"

namespace {

constexpr const char *ENTERING_GAME_SCREEN = "Interface\\FrontEnd\\Entering Game Screen.tga";

Client_Player *Local_Client_Player() {
  const Client *const client = Client::Instance();
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  void *part = nullptr;
  if (player == nullptr || !player->Query_Interface(Client_Player::CLIENT_PLAYER_ID, &part)) {
    return nullptr;
  }
  return static_cast<Client_Player *>(part);
}

}  // namespace

void Game::Register_Cheat_Words() {
  cheatWords = {
      {L"plonkwarbl", &Game::Cheat_Callback_0},
      {L"tuskfrondel", &Game::Cheat_Callback_1},
      {L"zephquib", &Game::Cheat_Callback_2},
  };
}

void Game::Cheat_Callback_0() { Apply_Cheat(0); }

void Game::Cheat_Callback_1() { Apply_Cheat(1); }

void Game::Cheat_Callback_2() { Apply_Cheat(2); }

void Game::Apply_Cheat(const int32_t cheat) {
  if (Client_Player *const player = Local_Client_Player()) {
    player->Apply_Cheat(cheat, true);
  }
}

// A single-player game waits while its settings change, as under the
// in-game menu; one the player paused already stays paused.
int32_t Game::On_Settings_Button(CPwWidget *) {
  Game_App *const host = Game_App::Instance();
  if (host == nullptr) {
    return 1;
  }
  const bool pause = Is_Single_Player() && client != nullptr && !Is_Paused();
  if (pause) {
    client->Send_Code(MESSAGE_PAUSE_REQUEST);
  }
  host->Run_Setup_Menu();
  if (pause && Client::Instance() == client && client != nullptr) {
    client->Send_Code(MESSAGE_RESUME_REQUEST);
  }
  return 1;
}

// As the other window buttons: the objectives window opens, or, when it is
// open already, stays open (only the O key closes it again).
int32_t Game::On_Objectives_Button(CPwWidget *) {
  Open_Objectives_Window();
  return 1;
}

// The objectives window is one of the in-game windows: it replaces the one
// open and is replaced by the next.
void Game::Open_Objectives_Window() {
  Open_In_Game_Window(objectivesButton, objectivesWindow);
  if (objectivesWindow != nullptr) {
    BringChildToFront(objectivesWindow);
  }
}

void Game::Toggle_Objectives_Window() {
  if (objectivesWindow != nullptr && openWindow == objectivesWindow) {
    if (objectivesButton != nullptr) {
      objectivesButton->SetFlashing(false);
    }
    Close_Current_Window();
    return;
  }
  Open_Objectives_Window();
}

int32_t Game::On_Global_Diplomacy_Button(CPwWidget *) {
  Open_In_Game_Window(globalDiplomacyButton, reportWindow);
  return 1;
}

int32_t Game::On_Diplomacy_Button(CPwWidget *) {
  Open_In_Game_Window(diplomacyButton, diplomacyWindow);
  return 1;
}

int32_t Game::On_Tributes_Button(CPwWidget *) {
  Open_In_Game_Window(tributesButton, tributesWindow);
  return 1;
}

// Only network games have a chat window.
int32_t Game::On_Chat_Button(CPwWidget *) {
  Toggle_Chat_Window();
  return 1;
}

void Game::Show_Entering_Game_Screen() {
  if (enteringScreen != nullptr) {
    return;
  }
  CPwBitmap *const picture = new CPwBitmap;
  picture->SetName("Entering game screen");
  picture->SetImage(ENTERING_GAME_SCREEN);
  picture->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  picture->Show(true);
  CPwWidget::AddChild(picture);
  enteringScreen = picture;
}

void Game::Hide_Entering_Game_Screen() {
  if (enteringScreen == nullptr) {
    return;
  }
  CPwWidget *const picture = enteringScreen;
  enteringScreen = nullptr;
  picture->Destroy();
}

