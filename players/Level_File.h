#pragma once

#include "clientserver/Server.h"
#include "clientserver/Server_World.h"

#include <cstdint>
#include <memory>
#include <string>

class Save_Game_Parser;
class Server_Level;
class Text_File_Writer;

// The server's part of a level (".lvl") or saved game (".sav"): the header
// lines, the game set and the LEVEL block with everything the level holds.
// The server clock, the client states and the save flow around it belong
// to the server's game flow.
class Level_File {
 public:
  static constexpr int32_t KEYWORD_SCENARIO = Server::KEYWORD_SCENARIO;
  static constexpr int32_t KEYWORD_GAME_SET = Server::KEYWORD_GAME_SET;

  // Why a read failed; a game-set error (a blueprint the game set lacks) is
  // shown under "GAMESET LOAD ERROR".
  using Failure = Level_Load_Failure;

  // Loads the game set the file names, builds the level and everything in
  // its block, gives the level its next network id and resolves the saved
  // associations. Null, with the failure, when the file cannot be loaded.
  // File names are UTF-8.
  static std::unique_ptr<Server_Level> Read(const std::string &fileName, Failure &failure);
  // Writes the header, the game set's path and the level's block into the
  // saved area; false when the file could not be written.
  static bool Write(const std::string &fileName, Server_Level &level);

  // The level of a LEVEL line (its network id and blueprint name, empty for
  // the first level blueprint) with its block read up to END_LEVEL; the
  // parser holds the level's keyword tables. Null, with the failure, when
  // it cannot be built.
  static std::unique_ptr<Server_Level> Read_Level_Block(Save_Game_Parser &parser, int32_t networkId,
                                                       const std::string &blueprintName, Failure &failure);
  // The LEVEL line, the level's block one indent deeper and END_LEVEL; the
  // writer holds the level's keyword tables.
  static bool Write_Level_Block(Text_File_Writer &writer, Server_Level &level);
};
