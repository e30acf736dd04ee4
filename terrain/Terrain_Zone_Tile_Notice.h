#pragma once

#include <cstdint>

class Network_Packet;

// A tile added to ('s') or taken from ('t') a terrain zone: the request a
// client sends and the notice the server sends the replica. Both sides
// read and write the one form, the type byte and x and z, so that a message
// without a length is always read to its end.
struct Terrain_Zone_Tile_Notice {
  static constexpr uint8_t ADD_TILE = 's';
  static constexpr uint8_t REMOVE_TILE = 't';

  int32_t x = 0;
  int32_t z = 0;

  // The type byte, then x and z.
  void Write(Network_Packet &packet, uint8_t type) const;
  // x and z after the type byte; false when the message is cut short.
  bool Read(Network_Packet &packet);
};
