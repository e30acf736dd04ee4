#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Physical_Object_Blueprint.h"

class Client_Missile;
class Server_Missile;

// A kind of missile: a projectile in flight between objects.
class Missile_Blueprint : public Manifestor_Of<Client_Missile, Server_Missile>, public Physical_Object_Blueprint {
 public:
  explicit Missile_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Physical_Object_Blueprint(parser) {}

  static inline Manifestor_Mapper<Missile_Blueprint, Client_Missile, Server_Missile> Registry;
};
