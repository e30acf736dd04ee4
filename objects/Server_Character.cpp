#include "objects/Server_Character.h"

Server_Character::Server_Character(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Unit(networkId, blueprint) {}

bool Server_Character::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CHARACTER_ID) {
    *part = this;
    return true;
  }
  return Server_Unit::Query_Interface(interfaceId, part);
}
