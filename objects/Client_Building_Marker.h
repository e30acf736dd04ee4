#pragma once

#include "objects/Client_Item_Bearer.h"
#include "clientserver/Client_Spatial.h"
#include "objects/Indicator.h"

#include <cstdint>
#include <memory>

class Building_Marker_Blueprint;

// The replica of a building site marker: the place and heading where a
// building is to stand, and the items the server keeps on the site. It is
// never drawn.
class Client_Building_Marker : public Client_Spatial, public Client_Item_Bearer {
 public:
  static constexpr int32_t CLIENT_BUILDING_MARKER_ID = 1014;

  Client_Building_Marker(int32_t networkId, Building_Marker_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Place and heading, then the base's state and the items; then its
  // representation is made, showing the building to come, out of the scene.
  bool Read_Creation_State(Network_Packet &packet) override;
  // Position, heading and items.
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  // The representation takes the new player's colour.
  void Set_Controller(Client_Side_Object *player) override;

  // Null until the creation state was read.
  Indicator *Representation() const { return representation.get(); }

 private:
  void Take_Player_Colour();

  std::unique_ptr<Indicator> representation;
};
