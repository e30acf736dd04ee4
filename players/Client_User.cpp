/*
 * Holds an item bearer to user blueprints, both at construction and on later changes, and reads
 * its items ahead of the base state.
 */
#include "players/Client_User.h"

#include "clientserver/Network_Packet.h"
#include "gameset/User_Blueprint.h"

namespace {

Manifestor_Blueprint *Only_Client_User_Blueprint(Manifestor_Blueprint *const blueprint) {
  return dynamic_cast<User_Blueprint *>(blueprint) != nullptr ? blueprint : nullptr;
}

}  // namespace

// The first two bases are virtual, so this class must initialise them itself; a refused blueprint
// reaches them as null.
Client_User::Client_User(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId),
      Client_Manifestation(networkId, Only_Client_User_Blueprint(blueprint)),
      Client_Item_Bearer(networkId, Only_Client_User_Blueprint(blueprint)) {}

bool Client_User::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_USER_ID) {
    *part = this;
    return true;
  }
  return Client_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Client_User::Read_Creation_State(Network_Packet &packet) {
  return Read_Items(packet) && Client_Side_Object::Read_Creation_State(packet);
}

void Client_User::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // A refused blueprint, null included, leaves the present one in place.
  if (Only_Client_User_Blueprint(newBlueprint) != nullptr) {
    Client_Item_Bearer::Set_Blueprint(newBlueprint);
  }
}
