#pragma once

#include "objects/Server_Item_Bearer.h"

#include <cstdint>

// A marker on the server. For now it is what every marker shares
// with the other saved kinds: its blueprint, its base block and what it
// tells its replica; it carries items.
class Server_Marker : public Server_Item_Bearer {
 public:
  static constexpr int32_t SERVER_MARKER_ID = 2017;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Marker(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
};
