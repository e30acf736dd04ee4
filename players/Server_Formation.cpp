#include "players/Server_Formation.h"

Server_Formation::Server_Formation(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

bool Server_Formation::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_FORMATION_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}

void Server_Formation::Member_Damaged(Server_Side_Object &, const float amount) { damageTaken += amount; }
