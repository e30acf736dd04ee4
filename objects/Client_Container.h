/*
 * Declares a replica that inherits from a body and an item bearer, and overrides the calls for
 * which one side must be chosen or both must be run.
 */
#pragma once

#include "objects/Client_Item_Bearer.h"
#include "objects/Client_Physical_Object.h"

#include <cstdint>

class Container_Blueprint;

// The replica of a container: a body that carries items.
class Client_Container : public Client_Physical_Object, public Client_Item_Bearer {
 public:
  static constexpr int32_t CLIENT_CONTAINER_ID = 1016;

  Client_Container(int32_t networkId, Container_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Read_Creation_State(Network_Packet &packet) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  // The item side keeps its own cast pointer to the blueprint, so both sides must be told.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  int32_t Sight_Radius_For(const Client_Owner *viewer) override;
};
