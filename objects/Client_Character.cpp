#include "objects/Client_Character.h"

#include "gameset/Character_Blueprint.h"

Client_Character::Client_Character(const int32_t networkId, Character_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Unit(networkId, blueprint) {}

bool Client_Character::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_CHARACTER_ID) {
    *part = this;
    return true;
  }
  return Client_Unit::Query_Interface(interfaceId, part);
}
