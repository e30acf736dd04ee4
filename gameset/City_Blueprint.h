#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_City;
class Server_City;

// A kind of city: a walled settlement of a player.
class City_Blueprint : public Manifestor_Of<Client_City, Server_City> {
 public:
  explicit City_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  static inline Manifestor_Mapper<City_Blueprint, Client_City, Server_City> Registry;
};
