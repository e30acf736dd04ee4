#include "players/Server_Town.h"

#include "clientserver/Server_Subordinate_Finder.h"
#include "gameset/Object_Class_Code.h"

Server_Town::Server_Town(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

bool Server_Town::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_TOWN_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Server_Town::Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) {
  if (Is_Disabled() || Is_Terminated() || filter.Object_Class() != OBJECT_CLASS_TOWN) {
    return false;
  }
  return Server_Side_Object::Finder_Filter(filter, results);
}
