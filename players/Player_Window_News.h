#pragma once

#include <cstdint>

class Client_Player;

// What a player's replica tells the game window's diplomacy, report and
// tributes windows. The game window installs the one listener while it
// exists; without one the news only changes the replicas.
class Player_Window_News {
 public:
  // A status between two players changed (message 27); `from` holds it.
  virtual void Diplomatic_Status_Changed(Client_Player &from, Client_Player &to, int32_t status) = 0;
  // `from` made or withdrew an offer toward `to` (messages 184 and 185).
  virtual void Diplomatic_Offer_Changed(Client_Player &from, Client_Player &to) = 0;
  // The player's replica was told that a tribute reached it (169).
  virtual void Tribute_Received(Client_Player &receiver) = 0;
  // The server destroyed the player's object.
  virtual void Player_Destroyed(Client_Player &player) = 0;
  // A game-set action asked the local player's machine for the load window.
  virtual void Load_Window_Requested() = 0;
  // A game-set action asked the local player's machine to leave the game
  // for the main menu.
  virtual void Exit_To_Main_Menu_Requested() = 0;

  static Player_Window_News *Installed() { return installed; }
  // The listener is borrowed; null uninstalls.
  static void Install(Player_Window_News *listener) { installed = listener; }

 protected:
  ~Player_Window_News() = default;

 private:
  static inline Player_Window_News *installed = nullptr;
};
