#include "objects/Server_Building.h"

Server_Building::Server_Building(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Unit(networkId, blueprint) {}

bool Server_Building::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_BUILDING_ID) {
    *part = this;
    return true;
  }
  return Server_Unit::Query_Interface(interfaceId, part);
}
