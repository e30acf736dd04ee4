#pragma once

#include "tools/qvtool/Request_Word.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Client;

// A single-player game run in the tool: the server loads and starts the
// level, a Client in the same process plays every message, and the game
// runs for a number of server ticks on a simulated clock before an optional
// save through the game's own save flow.
// A message the client sends as the player does, once the given number of
// server ticks has passed since the start.
struct Level_Play_Message {
  int32_t afterTicks = 0;
  // The client's own player: the tool refuses another sender.
  int32_t from = 0;
  int32_t to = 0;
  uint8_t type = 0;
  // The body, made once the level's game set has loaded.
  std::vector<Request_Word> words;
};

struct Level_Play_Options {
  std::string file;
  int32_t ticks = 0;
  // Empty: the first profile, made when there is none.
  std::string profile;
  // Empty: no save; else saved as "Save_Games\NAME.sav".
  std::string saveName;
  // Each message the client plays is printed.
  bool printPlays = true;
  // Each game event and each deletion is printed as it happens.
  bool events = false;
  // What the computer players do is printed as it happens, with their
  // totals at the end.
  bool ai = false;
  // The game's sound manager is installed for the client: each sound and
  // track is printed as it starts and stops.
  bool sound = false;
  // With sound: the WAV file that receives the mix; empty, none.
  std::string wavFile;
  // In the order of their ticks.
  std::vector<Level_Play_Message> messages;
  // Run once the ticks have passed, while the game still stands; a
  // non-zero answer ends the play with that status.
  std::function<int(Client &client)> whenPlayed;
};

// 0 when the game started (and, when asked, saved); the reason on standard
// error otherwise.
int Play_Level(const Level_Play_Options &options);
