#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Physical_Object_Blueprint.h"

class Client_Prop;
class Server_Prop;

// A kind of prop: scenery and resources such as trees and deposits.
class Prop_Blueprint : public Manifestor_Of<Client_Prop, Server_Prop>, public Physical_Object_Blueprint {
 public:
  // Missiles fly through scenery unless a prop's body says otherwise.
  explicit Prop_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser), Physical_Object_Blueprint(parser) {
    Default_Ignores_All_Missile_Collision(true);
  }

  const char *Get_Type_Name() const override { return "Prop"; }

  static inline Manifestor_Mapper<Prop_Blueprint, Client_Prop, Server_Prop> Registry;
};
