#pragma once

#include <cstdint>
#include <set>
#include <string>

// One level file found for network play: what the map selection lists, the
// server lobby tells the players and the host's start loads.
struct Multiplayer_Map_Info {
  // "save_games\\" followed by the file name.
  std::wstring path;
  // The language's name of a known multiplayer map; empty for any other file.
  std::wstring displayName;
  std::wstring fileName;
  // The level's MAP and GAME_SET entries, and the scenario's minimap image.
  std::string scenario;
  std::string gameSet;
  std::string minimap;
  int32_t humanPlayers = 0;
  // The level's player slots meant for humans.
  std::set<int32_t> humanPlayerSlots;
};
