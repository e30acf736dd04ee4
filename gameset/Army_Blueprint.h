#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Army;
class Server_Army;

// A kind of army: a player's group of units and formations.
class Army_Blueprint : public Manifestor_Of<Client_Army, Server_Army> {
 public:
  explicit Army_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  static inline Manifestor_Mapper<Army_Blueprint, Client_Army, Server_Army> Registry;
};
