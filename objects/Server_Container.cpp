#include "objects/Server_Container.h"

Server_Container::Server_Container(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

bool Server_Container::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CONTAINER_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}
