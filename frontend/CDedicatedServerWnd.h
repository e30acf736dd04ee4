#pragma once

#include "clientserver/CDedicatedServerCallback.h"
#include "frontend/Retail_menu_window.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>

class CPwButton;
class CPwListBox;

// The screen of a host that serves a game without playing in it: the
// connected players with their colours and round-trip latencies, a button
// that removes the selected player and one that ends the game. It reads the
// process's hosting session (DirectPlay_Server). Made once, hidden, and kept
// across games; a row's data is the player's session id.
//
// Filling the list prints "dedicated <n> players" on standard output.
class CDedicatedServerWnd : public Retail_menu_window, public CDedicatedServerCallback {
 public:
  static constexpr const char *PLAYER_LIST_NAME = "player list";
  static constexpr const char *KICK_BUTTON_NAME = "kick player button";
  static constexpr const char *SHUTDOWN_BUTTON_NAME = "shutdown server";

  // frontEnd: borrowed, outlives the window.
  explicit CDedicatedServerWnd(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // Writes every row's latency, then draws as every front-end window.
  void Draw(Draw_context &context) override;
  // Ends the game (application message 513) and the innermost modal loop,
  // never the program's main loop.
  void Cancel() override;
  // The window has no OK; nothing closes it from here.
  int32_t OK() override { return 0; }

  // The hosting session's players in its order, the host's own entry
  // included, each name in the player's colour (white for none). Rows of an
  // earlier game go first.
  void Fill_Player_List();
  // CDedicatedServerCallback: the player's row goes; nothing without one.
  void OnPlayerRemoved(int32_t playerId) override;
  // Asks the session to remove the selected row's player; the row goes when
  // the session reports the departure. Returns 1.
  int32_t Kick_Selected_Player(CPwWidget *sender);
  // Hides the window and ends the game (application message 513). Returns 1.
  int32_t Shut_Down(CPwWidget *sender);

  // Null until the window is created.
  CPwListBox *Get_Player_List() const { return playerList; }
  CPwButton *Get_Kick_Button() const { return kickButton; }
  CPwButton *Get_Shutdown_Button() const { return shutdownButton; }

 protected:
  ~CDedicatedServerWnd() override = default;

 private:
  CPwListBox *playerList = nullptr;
  CPwButton *kickButton = nullptr;
  TPwCommand<CDedicatedServerWnd> kickCommand;
  CPwButton *shutdownButton = nullptr;
  TPwCommand<CDedicatedServerWnd> shutdownCommand;
};
