#pragma once

#include "objects/Server_Item_Bearer.h"

#include <cstdint>
#include <list>

// A town on the server. For now it is what every town shares
// with the other saved kinds: its blueprint, its base block and what it
// tells its replica; it carries items.
class Server_Town : public Server_Item_Bearer {
 public:
  static constexpr int32_t SERVER_TOWN_ID = 2007;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Town(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Asked for towns it answers for itself; it keeps no members yet to pass
  // any other class to, so it finds nothing for them.
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
};
