#pragma once

#include <cstddef>
#include <cstdio>

class Client;
class Game;

// --command-move: once the game has begun, every character the local
// player controls is selected and given one "Move" to a ground point the
// way a right click on the minimap gives it, through the game window and
// the client's frame to the server. Prints "command move <n> units".
class Command_Move_Option {
 public:
  Command_Move_Option(float x, float z, std::FILE *out = stdout);

  // Once per frame; acts once, in the first frame of a begun game.
  void Update();
  bool Done() const { return done; }

  // Selects the local player's characters and sends the move; the number
  // of units ordered (0: none could take it, nothing was sent).
  static size_t Send_Move(Game &game, Client &client, float x, float z);

 private:
  float x;
  float z;
  std::FILE *out;
  bool done = false;
};
