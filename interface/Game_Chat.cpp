#include "interface/Game.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "clientserver/Client.h"
#include "interface/CInGameChatWnd.h"

// The window is made hidden and filled from the host's player table; this
// machine's own player gets no recipient button.
void Game::Create_Chat_Window() {
  if (Is_Single_Player() || chatWindow != nullptr || client == nullptr) {
    return;
  }
  const int32_t ownId = client->Host() != nullptr ? client->Active_Player_Id() : 0;
  chatWindow = new CInGameChatWnd(ownId);
  chatWindow->SetName("In game chat window");
  chatWindow->SetRectValues(0.0f, 0.0f, 0.0f, 0.0f);
  chatWindow->SetLeft(-310, EDGE_FROM_CENTRE);
  chatWindow->SetTop(-230, EDGE_FROM_CENTRE);
  chatWindow->SetRight(310, EDGE_FROM_CENTRE);
  chatWindow->SetBottom(230, EDGE_FROM_CENTRE);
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
}
