#include "objects/Server_Prop.h"

Server_Prop::Server_Prop(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint) {}

bool Server_Prop::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_PROP_ID) {
    *part = this;
    return true;
  }
  return Server_Manifestation::Query_Interface(interfaceId, part);
}
