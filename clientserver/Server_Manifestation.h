#pragma once

#include "clientserver/Server_Persistent.h"

#include <cstdint>
#include <string>

class Manifestor_Blueprint;

// The part of every server object made from a game-set blueprint. It answers
// for its blueprint and tells the client twin when the blueprint changes.
// Persistent as a virtual base, so that an object with several such parts
// is saved once; the most derived class builds it.
class Server_Manifestation : public virtual Server_Persistent {
 public:
  static constexpr int32_t SERVER_MANIFESTATION_ID = 2003;

  // The blueprint belongs to the game set and outlives the object.
  Server_Manifestation(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Every object of the blueprint starts with the reactions it lists as
  // its own, which the object may later drop.
  void Add_Blueprint_Reactions() override;
  // The individual reactions first, then the blueprint's intrinsic ones.
  void Run_Reactions(Package_Receipt &receipt) override;
  // The only way to replace the blueprint; the client twin is always told.
  virtual void Set_Blueprint(Manifestor_Blueprint *newBlueprint);

  Manifestor_Blueprint *Blueprint() const { return blueprint; }
  // -1 and empty while no game set answers for blueprints.
  int32_t Blueprint_Index() const;
  std::string Blueprint_Name() const;
  std::string Saved_Blueprint_Name() const override { return Blueprint_Name(); }
  float Attribute_Value(int32_t valueTag);

 private:
  Manifestor_Blueprint *blueprint;
};
