#pragma once

#include "objects/Server_Item_Bearer.h"

#include <cstdint>

// A named area of the map that holds items, kept by the level. Scripts find
// zones through the level and read and change their items.
class Server_Terrain_Zone : public Server_Item_Bearer {
 public:
  static constexpr int32_t SERVER_TERRAIN_ZONE_ID = 2027;

  Server_Terrain_Zone(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
};
