/*
 * Answers the zone's own interface id and passes every other id to the item-bearer base.
 */
#include "terrain/Server_Terrain_Zone.h"

// Server_Persistent and Server_Manifestation are virtual bases, so this class must construct them
// itself.
Server_Terrain_Zone::Server_Terrain_Zone(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

bool Server_Terrain_Zone::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_TERRAIN_ZONE_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}
