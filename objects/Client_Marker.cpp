#include "objects/Client_Marker.h"

#include "gameset/Marker_Blueprint.h"

Client_Marker::Client_Marker(const int32_t networkId, Marker_Blueprint *const blueprint)
    : Client_Side_Object(networkId),
      Client_Manifestation(networkId, blueprint),
      Client_Spatial(networkId),
      Client_Item_Bearer(networkId, blueprint) {}

bool Client_Marker::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_MARKER_ID) {
    *part = this;
    return true;
  }
  return Client_Spatial::Query_Interface(interfaceId, part) || Client_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Client_Marker::Read_Creation_State(Network_Packet &packet) {
  return Client_Spatial::Read_Creation_State(packet) && Client_Side_Object::Read_Creation_State(packet) &&
         Read_Items(packet);
}

bool Client_Marker::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  return type == UPDATE_ITEMS ? Client_Item_Bearer::Handle_State_Update(packet, type)
                              : Client_Spatial::Handle_State_Update(packet, type);
}
