#include "interface/Game.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/Client.h"
#include "clientserver/DirectPlay_Objects.h"
#include "interface/CInGameChatWnd.h"
#include "interface/Game_App.h"

// The window is made hidden and filled from the host's player table; this
// machine's own player gets no recipient button.
void Game::Create_Chat_Window() {
  if (Is_Single_Player() || chatWindow != nullptr || client == nullptr) {
    return;
  }
  // Chat goes by session ids: a joining machine's own is the one its session
  // was given, a host's own entry is 0.
  const CDirectPlay8Client *const session = DirectPlay_Client();
  const int32_t ownId = session != nullptr ? session->Local_Player_Id() : 0;
  chatWindow = new CInGameChatWnd(ownId);
  chatWindow->SetName("In game chat window");
  CPwWidget::AddChild(chatWindow);
  chatWindow->Show(false);
  for (const Player_Table_Entry &entry : client->Player_Table()) {
    chatWindow->Add_Player(entry.playerId, entry.name, entry.colour);
  }
  if (chatButton != nullptr) {
    chatButton->Enable(true);
  }
}

// The Chat button runs the window until Close or the button ends it.
void Game::Toggle_Chat_Window() {
  if (chatWindow == nullptr) {
    return;
  }
  CPwApplication &application = CPwApplication::Instance();
  if (chatWindow->IsVisible()) {
    application.EndModal();
    return;
  }
  chatWindow->Show(true);
  application.RunModal(chatWindow, true);
  if (chatWindow != nullptr) {
    chatWindow->Show(false);
  }
}

void Game::On_Player_Left(const int32_t playerId) {
  if (chatWindow != nullptr) {
    chatWindow->Remove_Player(playerId);
  }
  if (Game_App *const host = Game_App::Instance()) {
    host->On_Player_Left_Game(playerId);
  }
}
