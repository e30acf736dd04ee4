#pragma once

#include "gameset/Action_Blueprint.h"

#include <cstdint>

class Text_File_Parser;

// Asks the client of the context object's player to open a menu: a
// one-byte message addressed to that player. A context that belongs to no
// player, or a player whose client has no frame on this server, asks
// nobody.
class Player_Menu_Blueprint : public Action_Blueprint {
 public:
  // The message that opens the in-game load window.
  static constexpr uint8_t MESSAGE_DISPLAY_LOAD_GAME_MENU = 227;
  // The message that ends the game for the front end's main menu.
  static constexpr uint8_t MESSAGE_EXIT_TO_MAIN_MENU = 194;

  void Execute(Server_Side_Object *context) override;

 protected:
  explicit Player_Menu_Blueprint(uint8_t messageType) : messageType(messageType) {}

 private:
  uint8_t messageType;
};

// DISPLAY_LOAD_GAME_MENU.
class Display_Save_Game_Menu_Blueprint : public Player_Menu_Blueprint {
 public:
  explicit Display_Save_Game_Menu_Blueprint(Text_File_Parser &) : Player_Menu_Blueprint(MESSAGE_DISPLAY_LOAD_GAME_MENU) {}
};

// EXIT_TO_MAIN_MENU.
class Exit_To_Main_Menu_Blueprint : public Player_Menu_Blueprint {
 public:
  explicit Exit_To_Main_Menu_Blueprint(Text_File_Parser &) : Player_Menu_Blueprint(MESSAGE_EXIT_TO_MAIN_MENU) {}
};
