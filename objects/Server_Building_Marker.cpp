#include "objects/Server_Building_Marker.h"

Server_Building_Marker::Server_Building_Marker(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint) {}

bool Server_Building_Marker::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_BUILDING_MARKER_ID) {
    *part = this;
    return true;
  }
  return Server_Manifestation::Query_Interface(interfaceId, part);
}
