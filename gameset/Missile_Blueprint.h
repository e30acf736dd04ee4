#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"

class Client_Missile;
class Server_Missile;

// A kind of missile: a projectile in flight between objects.
class Missile_Blueprint : public Manifestor_Of<Client_Missile, Server_Missile>,
                          public Physical_Object_Blueprint,
                          public Order_Processor_Blueprint {
 public:
  explicit Missile_Blueprint(Text_File_Parser &parser)
      : Manifestor_Blueprint(parser), Physical_Object_Blueprint(parser), Order_Processor_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Missile"; }
  // The order-processor words first; the body's words include those of
  // every entity kind.
  bool Parse_Keyword(Text_File_Parser &parser) override {
    return Order_Processor_Blueprint::Parse_Keyword(parser) || Physical_Object_Blueprint::Parse_Keyword(parser);
  }
  bool Needs_Late_Resolve() const override { return true; }
  void Late_Resolve() override {
    Order_Processor_Blueprint::Late_Resolve();
    Physical_Object_Blueprint::Late_Resolve();
  }

  static inline Manifestor_Mapper<Missile_Blueprint, Client_Missile, Server_Missile> Registry;
};
