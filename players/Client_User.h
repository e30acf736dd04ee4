#pragma once

#include "objects/Client_Item_Bearer.h"

#include <cstdint>

// The replica of a player's user object: its items.
class Client_User : public Client_Item_Bearer {
 public:
  static constexpr int32_t CLIENT_USER_ID = 1026;

  // A blueprint that is not a user blueprint is not taken.
  Client_User(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The item map, then the base object's part.
  bool Read_Creation_State(Network_Packet &packet) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
};
