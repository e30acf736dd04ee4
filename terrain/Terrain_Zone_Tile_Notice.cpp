/*
 * Writes and reads a tile message; the two differ in that Read starts after the type byte.
 */
#include "terrain/Terrain_Zone_Tile_Notice.h"

#include "clientserver/Network_Packet.h"

void Terrain_Zone_Tile_Notice::Write(Network_Packet &packet, const uint8_t type) const {
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(x);
  packet.Write_Int32(z);
}

bool Terrain_Zone_Tile_Notice::Read(Network_Packet &packet) {
  x = packet.Read_Int32();
  z = packet.Read_Int32();
  // x and z are overwritten even on failure.
  return !packet.Has_Error();
}
