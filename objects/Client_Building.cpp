#include "objects/Client_Building.h"

#include "gameset/Building_Blueprint.h"

Client_Building::Client_Building(const int32_t networkId, Building_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Unit(networkId, blueprint) {}

bool Client_Building::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_BUILDING_ID) {
    *part = this;
    return true;
  }
  return Client_Unit::Query_Interface(interfaceId, part);
}
