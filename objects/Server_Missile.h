#pragma once

#include "objects/Server_Item_Bearer.h"

#include <cstdint>

// A missile on the server. For now it is what every missile shares
// with the other saved kinds: its blueprint, its base block and what it
// tells its replica; it carries items.
class Server_Missile : public Server_Item_Bearer {
 public:
  static constexpr int32_t SERVER_MISSILE_ID = 2018;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Missile(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
};
