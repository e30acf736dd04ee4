#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Town;
class Server_Town;

// A kind of town: a settlement of a player.
class Town_Blueprint : public Manifestor_Of<Client_Town, Server_Town> {
 public:
  explicit Town_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  static inline Manifestor_Mapper<Town_Blueprint, Client_Town, Server_Town> Registry;
};
