/*
 * Keeps a replica's heading in step with the server: creation state, message 80 and the heading
 * update all end in the same two-byte read, which changes the angles only once the whole code has
 * arrived.
 */
#include "clientserver/Client_Directional.h"

#include "clientserver/Network_Packet.h"

Client_Directional::Client_Directional(const int32_t networkId) : Client_Side_Object(networkId) {}

bool Client_Directional::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_DIRECTIONAL_ID) {
    *part = this;
    return true;
  }
  return Client_Side_Object::Query_Interface(interfaceId, part);
}

bool Client_Directional::Read_Creation_State(Network_Packet &packet) { return Read_Heading(packet); }

bool Client_Directional::Handle_Message_80(Network_Packet &packet) { return Read_Heading(packet); }

// The type is tested first, so any other update gives false without taking bytes from the packet.
bool Client_Directional::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  return type == UPDATE_HEADING && Read_Heading(packet);
}

bool Client_Directional::Read_Heading(Network_Packet &packet) {
  uint16_t code = 0;
  packet.Read_Bytes(&code, 2);
  if (packet.Has_Error()) {
    return false;
  }
  Unpack_Angles(code);
  return true;
}
