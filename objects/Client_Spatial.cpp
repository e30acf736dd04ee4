/*
 * Takes a replica's position and packed heading from the packet into locals and stores them only
 * once all 14 bytes have been read without error.
 */
#include "objects/Client_Spatial.h"

#include "clientserver/Network_Packet.h"

bool Client_Spatial::Read_Creation_State(Network_Packet &packet) {
  Vec3<float> at{};
  uint16_t code = 0;
  packet.Read_Bytes(&at.x, 4);
  packet.Read_Bytes(&at.y, 4);
  packet.Read_Bytes(&at.z, 4);
  packet.Read_Bytes(&code, 2);
  if (packet.Has_Error()) {
    return false;
  }
  place = at;
  orientation.Unpack_Angles(code);
  return true;
}

void Client_Spatial::Set_Heading(const float pitch, const float heading) {
  orientation.pitch = pitch;
  orientation.heading = heading;
}
