#pragma once

#include "objects/Client_Order_Processor.h"
#include "objects/Client_Physical_Object.h"

#include <cstdint>

class Unit_Blueprint;

// The replica of a unit: a body that carries items and follows orders.
// Characters and buildings are units.
class Client_Unit : public Client_Physical_Object, public Client_Order_Processor {
 public:
  static constexpr int32_t CLIENT_UNIT_ID = 1025;

  // The most derived class builds the shared bases again with the same
  // values.
  Client_Unit(int32_t networkId, Unit_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Read_Creation_State(Network_Packet &packet) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  void On_Selected() override;
  void On_Deselected() override;
  // The game window's command panel lets the unit go before it darkens.
  void On_Destroyed() override;
};
