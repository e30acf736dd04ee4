#pragma once

#include "objects/Client_Item_Bearer.h"
#include "objects/Client_Physical_Object.h"

#include <cstdint>

class Missile_Blueprint;

// The replica of a missile: a body that carries items.
class Client_Missile : public Client_Physical_Object, public Client_Item_Bearer {
 public:
  static constexpr int32_t CLIENT_MISSILE_ID = 1018;
  // The server's word that the missile hit something; the replica shows
  // nothing of it.
  static constexpr uint8_t MESSAGE_MISSILE_HIT = 118;

  Client_Missile(int32_t networkId, Missile_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Read_Creation_State(Network_Packet &packet) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // A missile flies in its controller's colour.
  void Set_Controller(Client_Side_Object *player) override;
};
