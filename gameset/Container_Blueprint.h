#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Physical_Object_Blueprint.h"

class Client_Container;
class Server_Container;

// A kind of container: an object that holds items to be picked up.
class Container_Blueprint : public Manifestor_Of<Client_Container, Server_Container>, public Physical_Object_Blueprint {
 public:
  explicit Container_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Physical_Object_Blueprint(parser) {}

  static inline Manifestor_Mapper<Container_Blueprint, Client_Container, Server_Container> Registry;
};
