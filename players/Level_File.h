#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Server_Level;

// The server's part of a level (".lvl") or saved game (".sav"): the header
// lines, the game set and the LEVEL block with everything the level holds.
// The server clock, the client states and the save flow around it belong
// to the server's game flow.
class Level_File {
 public:
  static constexpr int32_t KEYWORD_SCENARIO = 2101;
  static constexpr int32_t KEYWORD_GAME_SET = 2102;

  // Why a read failed; a game-set error (a blueprint the game set lacks) is
  // shown under "GAMESET LOAD ERROR" and ends the program through the
  // caller's shutdown.
  struct Failure {
    std::string text;
    bool gameSet = false;
  };

  // Loads the game set the file names, builds the level and everything in
  // its block, gives the level its next network id and resolves the saved
  // associations. Null, with the failure, when the file cannot be loaded.
  static std::unique_ptr<Server_Level> Read(const std::string &fileName, Failure &failure);
  // Writes the header, the game set's path and the level's block into the
  // saved area; false when the file could not be written.
  static bool Write(const std::string &fileName, Server_Level &level);
};
