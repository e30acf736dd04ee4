#pragma once

#include "objects/Client_Item_Bearer.h"
#include "objects/Client_Spatial.h"

#include <cstdint>

class Marker_Blueprint;

// The replica of a marker: a place and a heading with no body of its own,
// and the items the server keeps on it.
class Client_Marker : public Client_Spatial, public Client_Item_Bearer {
 public:
  static constexpr int32_t CLIENT_MARKER_ID = 1017;

  Client_Marker(int32_t networkId, Marker_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Place and heading, then the base's state and the items.
  bool Read_Creation_State(Network_Packet &packet) override;
  // Position, heading and items.
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
};
