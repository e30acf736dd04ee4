#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Physical_Object_Blueprint.h"

class Client_Building_Marker;
class Server_Building_Marker;

// A kind of building marker: a site where a building may be founded.
class Building_Marker_Blueprint : public Manifestor_Of<Client_Building_Marker, Server_Building_Marker>, public Physical_Object_Blueprint {
 public:
  explicit Building_Marker_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Physical_Object_Blueprint(parser) {}

  static inline Manifestor_Mapper<Building_Marker_Blueprint, Client_Building_Marker, Server_Building_Marker> Registry;
};
