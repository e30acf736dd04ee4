#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Physical_Object_Blueprint.h"

class Client_Marker;
class Server_Marker;

// A kind of marker: an object that marks a place for the game.
class Marker_Blueprint : public Manifestor_Of<Client_Marker, Server_Marker>, public Physical_Object_Blueprint {
 public:
  explicit Marker_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Physical_Object_Blueprint(parser) {}

  static inline Manifestor_Mapper<Marker_Blueprint, Client_Marker, Server_Marker> Registry;
};
