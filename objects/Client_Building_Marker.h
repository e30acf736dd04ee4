#pragma once

#include "objects/Client_Item_Bearer.h"
#include "objects/Client_Spatial.h"

#include <cstdint>

class Building_Marker_Blueprint;

// The replica of a building site marker: the place and heading where a
// building is to stand, and the items the server keeps on the site. It is
// never drawn.
class Client_Building_Marker : public Client_Spatial, public Client_Item_Bearer {
 public:
  static constexpr int32_t CLIENT_BUILDING_MARKER_ID = 1014;

  Client_Building_Marker(int32_t networkId, Building_Marker_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Place and heading, then the base's state and the items.
  bool Read_Creation_State(Network_Packet &packet) override;
  // Position, heading and items.
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
};
