#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Formation;
class Server_Formation;

// A kind of formation: units moving and fighting in one shape.
class Formation_Blueprint : public Manifestor_Of<Client_Formation, Server_Formation> {
 public:
  explicit Formation_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  static inline Manifestor_Mapper<Formation_Blueprint, Client_Formation, Server_Formation> Registry;
};
