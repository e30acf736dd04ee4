#pragma once

#include "clientserver/Server_Manifestation.h"

#include <cstdint>

// A building site marker on the server. For now it is what every building site marker shares
// with the other saved kinds: its blueprint, its base block and what it
// tells its replica; it carries no items.
class Server_Building_Marker : public Server_Manifestation {
 public:
  static constexpr int32_t SERVER_BUILDING_MARKER_ID = 2014;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Building_Marker(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
};
