#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Level;
class Server_Level;

// A kind of level: the frame of one game.
class Level_Blueprint : public Manifestor_Of<Client_Level, Server_Level> {
 public:
  explicit Level_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  static inline Manifestor_Mapper<Level_Blueprint, Client_Level, Server_Level> Registry;
};
