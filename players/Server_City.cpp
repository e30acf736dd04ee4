#include "players/Server_City.h"

Server_City::Server_City(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

bool Server_City::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CITY_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}
