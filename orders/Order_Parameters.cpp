/*
 * Carries an order's parameters through a packet as seven 4-byte values, with ids in place of
 * pointers, which reading looks up again. Reading and writing must keep the same field order. A
 * failed lookup leaves a null pointer and is no error; only a packet error makes reading return
 * false.
 */
#include "orders/Order_Parameters.h"

#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Order_Blueprint.h"

#include <cmath>

namespace {

const Item_Bearer_Blueprint *Item_Bearer_By_Id(const int32_t id) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (id < 0 || gameSet == nullptr) {
    return nullptr;
  }
  // A blueprint of another kind becomes null here.
  return dynamic_cast<const Item_Bearer_Blueprint *>(gameSet->Get_Blueprint(id));
}

// A peer's point that is not a number would poison every distance made
// from it; it counts as not given.
Vec2<float> Read_Point(Network_Packet &packet) {
  const float x = packet.Read_Float();
  const float z = packet.Read_Float();
  if (!std::isfinite(x) || !std::isfinite(z)) {
    return {0.0f, 0.0f};
  }
  return {x, z};
}

}  // namespace

bool Order_Parameters::Read_Packet(Network_Packet &packet, const bool onServer) {
  Reset();
  const int32_t orderId = packet.Read_Int32();
  objectId = packet.Read_Int32();
  const int32_t blueprintId = packet.Read_Int32();
  destination = Read_Point(packet);
  positionToFace = Read_Point(packet);
  // Checked after all reads and before any lookup, so no id from a short packet is used; the
  // second Reset drops what was already stored.
  if (packet.Has_Error()) {
    Reset();
    return false;
  }
  orderBlueprint = orderId < 0 ? nullptr : Order_Blueprint::Registry.Find_By_Id(orderId);
  itemBearerBlueprint = Item_Bearer_By_Id(blueprintId);
  // Every negative id becomes -1. Otherwise objectId is kept even when the lookup gives null, so
  // users must test the pointer.
  if (objectId < 0) {
    objectId = -1;
  } else if (onServer) {
    serverObject = Server::Instance() != nullptr ? Server::Instance()->Find_Object(objectId) : nullptr;
  } else {
    clientObject = Client::Instance() != nullptr ? Client::Instance()->Find_Object(objectId) : nullptr;
  }
  return true;
}

void Order_Parameters::Write_Packet(Network_Packet &packet) const {
  packet.Write_Int32(orderBlueprint != nullptr ? orderBlueprint->Get_Id() : -1);
  packet.Write_Int32(objectId);
  packet.Write_Int32(itemBearerBlueprint != nullptr ? itemBearerBlueprint->Get_Id() : -1);
  packet.Write_Float(destination.x);
  packet.Write_Float(destination.y);
  packet.Write_Float(positionToFace.x);
  packet.Write_Float(positionToFace.y);
}
