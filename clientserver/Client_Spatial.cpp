/*
 * Joins a position part and a heading part into one object and shares the work between them:
 * creation state and message 80 pass through both, while a state update goes to the one its type
 * names.
 */
#include "clientserver/Client_Spatial.h"

Client_Spatial::Client_Spatial(const int32_t networkId)
    : Client_Side_Object(networkId), Client_Positional(networkId), Client_Directional(networkId) {}

bool Client_Spatial::Query_Interface(const int32_t interfaceId, void **const part) {
  switch (interfaceId) {
    case CLIENT_SPATIAL_ID:
      *part = this;
      return true;
    // A void pointer carries no type, so each case first converts to the base its id names; the
    // caller must cast back to exactly that type.
    case CLIENT_DIRECTIONAL_ID:
      *part = static_cast<Client_Directional *>(this);
      return true;
    case CLIENT_SIDE_OBJECT_ID:
      *part = static_cast<Client_Side_Object *>(this);
      return true;
    case CLIENT_POSITIONAL_ID:
      *part = static_cast<Client_Positional *>(this);
      return true;
    default:
      *part = nullptr;
      return false;
  }
}

bool Client_Spatial::Read_Creation_State(Network_Packet &packet) {
  // Both parts read the same packet in turn, so the order is fixed, and a failed position leaves
  // the heading unread.
  return Client_Positional::Read_Creation_State(packet) && Client_Directional::Read_Creation_State(packet);
}

bool Client_Spatial::Handle_Message_80(Network_Packet &packet) {
  return Client_Positional::Handle_Message_80(packet) && Client_Directional::Handle_Message_80(packet);
}

bool Client_Spatial::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  switch (type) {
    case UPDATE_POSITION:
      return Client_Positional::Handle_State_Update(packet, type);
    case UPDATE_HEADING:
      return Client_Directional::Handle_State_Update(packet, type);
    default:
      return false;
  }
}
