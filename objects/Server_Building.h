#pragma once

#include "objects/Server_Unit.h"

#include <cstdint>

// A building on the server: a unit that stands.
class Server_Building : public Server_Unit {
 public:
  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Building(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
};
