#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Player;
class Server_Player;

// A kind of player of a level.
class Player_Blueprint : public Manifestor_Of<Client_Player, Server_Player> {
 public:
  explicit Player_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  static inline Manifestor_Mapper<Player_Blueprint, Client_Player, Server_Player> Registry;
};
