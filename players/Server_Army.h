#pragma once

#include "objects/Server_Item_Bearer.h"

#include <cstdint>
#include <list>

// A army on the server. For now it is what every army shares
// with the other saved kinds: its blueprint, its base block and what it
// tells its replica; it carries items.
class Server_Army : public Server_Item_Bearer {
 public:
  static constexpr int32_t SERVER_ARMY_ID = 2020;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Army(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // An army is found by its superior, never by itself; it keeps no members
  // yet to pass the search to, so it finds nothing.
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
};
