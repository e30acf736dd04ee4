/*
 * Builds a prop's replica from its creation packet, body state first and the common object state
 * after it, and swaps its blueprint while it lives.
 */
#include "objects/Client_Prop.h"

#include "gameset/Prop_Blueprint.h"

Client_Prop::Client_Prop(const int32_t networkId, Prop_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Physical_Object(networkId, blueprint) {}

bool Client_Prop::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_PROP_ID) {
    *part = this;
    return true;
  }
  return Client_Physical_Object::Query_Interface(interfaceId, part);
}

bool Client_Prop::Read_Creation_State(Network_Packet &packet) {
  return Read_Body_State(packet) && Client_Side_Object::Read_Creation_State(packet);
}

void Client_Prop::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  auto *const prop = dynamic_cast<Prop_Blueprint *>(newBlueprint);
  // The cast is tested before anything changes, so a null or other kind of blueprint leaves body,
  // stored blueprint and sight as they were.
  if (prop == nullptr) {
    return;
  }
  Change_Blueprint(prop);
  Store_Blueprint(newBlueprint);
  Refresh_Sight(nullptr);
}
