#pragma once

#include "objects/Server_Unit.h"

#include <cstdint>

class Server_Building;

// A character on the server: a unit that walks, and that may be inside a
// building.
class Server_Character : public Server_Unit {
 public:
  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Character(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Lets its building go.
  ~Server_Character() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // The building the character is inside; null when it is outside, also
  // once the building is gone.
  Server_Building *Containing_Building() const { return containingBuilding; }
  // Null takes the character out.
  void Set_Containing_Building(Server_Building *building);

 private:
  static int32_t Containing_Reason();

  Server_Building *containingBuilding = nullptr;
};
