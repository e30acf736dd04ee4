#include "players/Server_Army.h"

Server_Army::Server_Army(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

bool Server_Army::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_ARMY_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Server_Army::Finder_Filter(const Server_Subordinate_Finder &, std::list<Server_Side_Object *> &) { return false; }
