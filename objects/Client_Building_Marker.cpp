#include "objects/Client_Building_Marker.h"

#include "gameset/Building_Marker_Blueprint.h"

Client_Building_Marker::Client_Building_Marker(const int32_t networkId, Building_Marker_Blueprint *const blueprint)
    : Client_Side_Object(networkId),
      Client_Manifestation(networkId, blueprint),
      Client_Spatial(networkId),
      Client_Item_Bearer(networkId, blueprint) {}

bool Client_Building_Marker::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_BUILDING_MARKER_ID) {
    *part = this;
    return true;
  }
  return Client_Spatial::Query_Interface(interfaceId, part) || Client_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Client_Building_Marker::Read_Creation_State(Network_Packet &packet) {
  return Client_Spatial::Read_Creation_State(packet) && Client_Side_Object::Read_Creation_State(packet) &&
         Read_Items(packet);
}

bool Client_Building_Marker::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  return type == UPDATE_ITEMS ? Client_Item_Bearer::Handle_State_Update(packet, type)
                              : Client_Spatial::Handle_State_Update(packet, type);
}
