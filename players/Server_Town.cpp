#include "players/Server_Town.h"

Server_Town::Server_Town(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

bool Server_Town::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_TOWN_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}
