#include "objects/Client_Building_Marker.h"

#include "gameset/Building_Marker_Blueprint.h"

Client_Building_Marker::Client_Building_Marker(const int32_t networkId, Building_Marker_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint) {}

bool Client_Building_Marker::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_BUILDING_MARKER_ID) {
    *part = this;
    return true;
  }
  return Client_Manifestation::Query_Interface(interfaceId, part);
}

void Client_Building_Marker::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) { Store_Blueprint(newBlueprint); }
