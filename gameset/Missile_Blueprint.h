#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"

#include <memory>

class Client_Missile;
class Server_Missile;
class Server_Side_Object;
class Value_Determination_Blueprint;

// A kind of missile: a projectile in flight between objects. The flight
// asks it how fast and how precisely an object of the kind flies.
class Missile_Blueprint : public Manifestor_Of<Client_Missile, Server_Missile>,
                          public Physical_Object_Blueprint,
                          public Order_Processor_Blueprint {
 public:
  explicit Missile_Blueprint(Text_File_Parser &parser);
  ~Missile_Blueprint() override;

  const char *Get_Type_Name() const override { return "Missile"; }
  // Its own words, then the order processor's, then the body's (which end
  // with the words of every entity kind).
  bool Parse_Keyword(Text_File_Parser &parser) override;
  bool Needs_Late_Resolve() const override { return true; }
  void Late_Resolve() override;

  // The expression's value when it is above 0; else 2.
  float Get_Missile_Speed(Server_Side_Object &object) const;
  // The expression's value when it is above 0; else 0.
  float Get_Spatial_Inaccuracy(Server_Side_Object &object) const;
  // The expression's value when it is above 0 and at most 1; else 1.
  float Get_Lead_Accuracy(Server_Side_Object &object) const;

  static inline Manifestor_Mapper<Missile_Blueprint, Client_Missile, Server_Missile> Registry;

 private:
  bool Parse_Missile_Keyword(Text_File_Parser &parser);

  std::unique_ptr<Value_Determination_Blueprint> missileSpeed;
  std::unique_ptr<Value_Determination_Blueprint> spatialInaccuracy;
  std::unique_ptr<Value_Determination_Blueprint> leadAccuracy;
};
