/*
 * Joins a body and an item bearer into one replica, mostly by passing each call to the base that
 * handles it, chosen by message or update type. The creation state is read as body, shared base
 * and items, in that order, and stops at the first piece that fails. A new blueprint reaches both
 * sides before sight is worked out again.
 */
#include "objects/Client_Container.h"

#include "gameset/Container_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Owner.h"

Client_Container::Client_Container(const int32_t networkId, Container_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Physical_Object(networkId, blueprint), Client_Item_Bearer(networkId, blueprint) {}

bool Client_Container::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_CONTAINER_ID) {
    *part = this;
    return true;
  }
  // The body side is asked first, so it answers for an id that both sides know.
  return Client_Physical_Object::Query_Interface(interfaceId, part) ||
         Client_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Client_Container::Read_Creation_State(Network_Packet &packet) {
  return Read_Body_State(packet) && Client_Side_Object::Read_Creation_State(packet) && Read_Items(packet);
}

bool Client_Container::Handle_Message(const uint8_t type, Network_Packet &packet) {
  return Is_Body_Message(type) ? Client_Physical_Object::Handle_Message(type, packet)
                               : Client_Item_Bearer::Handle_Message(type, packet);
}

bool Client_Container::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  return type == UPDATE_ITEMS ? Client_Item_Bearer::Handle_State_Update(packet, type)
                              : Client_Physical_Object::Handle_State_Update(packet, type);
}

void Client_Container::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  Client_Item_Bearer::Set_Blueprint(newBlueprint);
  Change_Blueprint(dynamic_cast<Physical_Object_Blueprint *>(newBlueprint));
  Refresh_Sight(nullptr);
}

// A container sees only with a whole tile of sight of its own, or with a
// grant.
int32_t Client_Container::Sight_Radius_For(const Client_Owner *const viewer) {
  const int16_t item = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE);
  const float range = item >= 0 ? Get_Item(item) : 0.0f;
  const bool granted = viewer != nullptr && viewer->Sight_Grants().count(Network_Id()) != 0;
  // A range of 0.6 gives 0, while 1 or -1.5 goes on to the body's own calculation. The test is
  // negated so that a range that is not a number gives 0 as well. A grant, looked up by this
  // object's network id, skips the test.
  if (!granted && !(range >= 1.0f || range <= -1.0f)) {
    return 0;
  }
  return Client_Physical_Object::Sight_Radius_For(viewer);
}
