/*
 * Moves the replica to the place its server twin reports, whether that comes in the creation
 * state, in message 80 or in a state update of type 212; all three end in Read_Position.
 */
#include "clientserver/Client_Positional.h"

#include "clientserver/Network_Packet.h"

Client_Positional::Client_Positional(const int32_t networkId) : Client_Side_Object(networkId) {}

bool Client_Positional::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_POSITIONAL_ID) {
    *part = this;
    return true;
  }
  return Client_Side_Object::Query_Interface(interfaceId, part);
}

bool Client_Positional::Read_Creation_State(Network_Packet &packet) { return Read_Position(packet, true); }

bool Client_Positional::Handle_Message_80(Network_Packet &packet) { return Read_Position(packet, false); }

bool Client_Positional::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  // Another update type is refused before anything is read from the packet.
  return type == UPDATE_POSITION && Read_Position(packet, false);
}

bool Client_Positional::Read_Position(Network_Packet &packet, const bool always) {
  Vec3<float> at{};
  packet.Read_Bytes(&at.x, 4);
  packet.Read_Bytes(&at.y, 4);
  packet.Read_Bytes(&at.z, 4);
  // The coordinates wait in a local until all twelve bytes are known to have arrived.
  if (packet.Has_Error()) {
    return false;
  }
  if (always || at.x != position.x || at.y != position.y || at.z != position.z) {
    set_position(at, 1);
  }
  return true;
}
