#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Game_file_manager;
class Server_Side_Object;

// The host's record of a finished network game, "MP_Results.txt" in the
// saved area with the player's other files: one line per human player,
// lowest score first, read by whatever ranks the players after the game.
class Multiplayer_Results_File {
 public:
  static constexpr const wchar_t *FILE_NAME = L"MP_Results.txt";

  // One player of the level as the file reports it.
  struct Player {
    std::wstring name;
    bool human = false;
    // "Player Score", "Player Technology Level", "Number Of Enemies Killed",
    // "Number Of Units Lost", "Number Of Enemies Destroyed" and "Number Of
    // Buildings Lost".
    float values[6] = {};
  };

  // The level's players, in level order, with the items the file reports.
  static std::vector<Player> From_Level(const std::vector<Server_Side_Object *> &levelPlayers);
  // The file's bytes: a UTF-16LE byte-order mark, a CR LF line per human in
  // ascending score (equal scores: the later player in level order first),
  // then one more line end.
  static std::vector<uint8_t> Bytes(const std::vector<Player> &players);
  // Rewrites the file in the saved area; false, writing nothing, when it
  // cannot be opened.
  static bool Write(Game_file_manager &files, const std::vector<Player> &players);
};
