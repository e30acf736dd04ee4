#include "objects/Server_Missile.h"

Server_Missile::Server_Missile(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

bool Server_Missile::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_MISSILE_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}
