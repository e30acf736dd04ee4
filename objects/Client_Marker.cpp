#include "objects/Client_Marker.h"

#include "gameset/Marker_Blueprint.h"

Client_Marker::Client_Marker(const int32_t networkId, Marker_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Item_Bearer(networkId, blueprint) {}

bool Client_Marker::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_MARKER_ID) {
    *part = this;
    return true;
  }
  return Client_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Client_Marker::Read_Creation_State(Network_Packet &packet) {
  return Client_Side_Object::Read_Creation_State(packet) && Read_Items(packet);
}
