#include "objects/Server_Character.h"

#include "core/Safe_Reference_Reason_Table.h"
#include "objects/Server_Building.h"

Server_Character::Server_Character(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Unit(networkId, blueprint) {}

Server_Character::~Server_Character() { Set_Containing_Building(nullptr); }

bool Server_Character::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CHARACTER_ID) {
    *part = this;
    return true;
  }
  return Server_Unit::Query_Interface(interfaceId, part);
}

int32_t Server_Character::Containing_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Containing Building");
  return reason;
}

bool Server_Character::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Containing_Reason()) {
    return Server_Unit::Release_Safe_Reference(target, reason);
  }
  // The building may be part way through its destruction: only the target
  // it gave is still sound.
  containingBuilding = nullptr;
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

void Server_Character::Set_Containing_Building(Server_Building *const building) {
  if (building == containingBuilding) {
    return;
  }
  if (containingBuilding != nullptr) {
    containingBuilding->Release_Back_Reference(this, Containing_Reason(), __LINE__, __FILE__);
  }
  containingBuilding = building;
  if (building != nullptr) {
    building->Add_Back_Reference(this, Containing_Reason(), __LINE__, __FILE__);
  }
}
