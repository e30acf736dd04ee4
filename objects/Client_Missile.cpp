/*
 * Joins a body and an item bearer into one replica and passes messages and updates to one of them
 * by type. The creation state is read as body, shared base and items, and stops at the first
 * failure. Setting a controller also colours the missile.
 */
#include "objects/Client_Missile.h"

#include "gameset/Missile_Blueprint.h"
#include "clientserver/Player_Colour_Table.h"
#include "objects/Client_Owner.h"

#include <algorithm>

Client_Missile::Client_Missile(const int32_t networkId, Missile_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Physical_Object(networkId, blueprint), Client_Item_Bearer(networkId, blueprint) {}

bool Client_Missile::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_MISSILE_ID) {
    *part = this;
    return true;
  }
  return Client_Physical_Object::Query_Interface(interfaceId, part) ||
         Client_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Client_Missile::Read_Creation_State(Network_Packet &packet) {
  return Read_Body_State(packet) && Client_Side_Object::Read_Creation_State(packet) && Read_Items(packet);
}

bool Client_Missile::Handle_Message(const uint8_t type, Network_Packet &packet) {
  if (type == MESSAGE_MISSILE_HIT) {
    // The hit message counts as handled without its contents being read.
    return true;
  }
  return Is_Body_Message(type) ? Client_Physical_Object::Handle_Message(type, packet)
                               : Client_Item_Bearer::Handle_Message(type, packet);
}

bool Client_Missile::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  return type == UPDATE_ITEMS ? Client_Item_Bearer::Handle_State_Update(packet, type)
                              : Client_Physical_Object::Handle_State_Update(packet, type);
}

void Client_Missile::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  Client_Item_Bearer::Set_Blueprint(newBlueprint);
}

void Client_Missile::Set_Controller(Client_Side_Object *const player) {
  Client_Physical_Object::Set_Controller(player);
  const auto *const controller = dynamic_cast<const Client_Owner *>(player);
  // A null controller, or one that is no Client_Owner, is still stored by the call above, but the
  // earlier tint stays.
  if (controller == nullptr) {
    return;
  }
  // The index is clamped to the table: -1 takes the first colour, and one past the end takes the
  // last.
  tint = Colour(Player_Colour_Table[std::clamp(controller->Colour_Index(), 0, PLAYER_COLOUR_COUNT - 1)]);
  Set_Flag(OWN_TINT, true);
}
