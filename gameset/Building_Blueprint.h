#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Unit_Blueprint.h"

class Client_Building;
class Server_Building;

// A kind of building: a placed structure that players build, own and use.
class Building_Blueprint : public Manifestor_Of<Client_Building, Server_Building>, public Unit_Blueprint {
 public:
  explicit Building_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Unit_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Building"; }

  static inline Manifestor_Mapper<Building_Blueprint, Client_Building, Server_Building> Registry;
};
